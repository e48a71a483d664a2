// Subsystems are found by class: one of each per engine, made on first use, replaced whole by
// setSystem, and never shared between engines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/core/Core.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
std::vector<std::string>* gTrail = nullptr;

struct Counter : EngineSystem {
    explicit Counter(Engine&) {}
    int n = 0;
    void BeginFrame() override { ++n; }
};
struct Named : EngineSystem {
    explicit Named(Engine&, std::string w = "made") : what(std::move(w)) {}
    ~Named() override {
        if (gTrail) gTrail->push_back("gone " + what);
    }
    std::string what;
    void EndFrame() override {
        if (gTrail) gTrail->push_back(what);
    }
};
struct Unused : EngineSystem {
    explicit Unused(Engine&) {}
};
}  // namespace

TEST(Subsystems, OnePerClassPerEngineMadeOnFirstUse) {
    TestEngine a;
    EXPECT_EQ(a.engine().findSystem<Unused>(), nullptr);
    Counter& c = a.engine().system<Counter>();
    EXPECT_EQ(&a.engine().system<Counter>(), &c);
    EXPECT_EQ(a.engine().findSystem<Counter>(), &c);
    EXPECT_EQ(a.engine().findSystem<Unused>(), nullptr) << "looking another class up makes nothing";
    a.Frame(3);
    EXPECT_EQ(c.n, 3);
    {
        TestEngine b;
        EXPECT_EQ(b.engine().findSystem<Counter>(), nullptr) << "a second engine has its own";
        Counter& other = b.engine().system<Counter>();
        EXPECT_NE(&other, &c);
    }
    EXPECT_EQ(a.engine().findSystem<Counter>(), &c);
}

TEST(Subsystems, SetSystemReplacesTheOneOfItsClassAndKeepsTheHookOrder) {
    std::vector<std::string> trail;
    gTrail = &trail;
    {
        TestEngine t;
        t.engine().system<Named>();
        t.engine().system<Counter>();
        t.engine().setSystem(std::make_unique<Named>(t.engine(), "installed"));
        EXPECT_EQ(t.engine().findSystem<Named>()->what, "installed");
        t.Frame();
        trail.push_back("end");
    }
    gTrail = nullptr;
    const std::vector<std::string> expected = {"gone made", "installed", "end", "gone installed"};
    EXPECT_EQ(trail, expected);
}
