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

namespace {
// Subsystems that each use a few of the frame's phases and say which they were called in.
struct Phases : EngineSystem {
    explicit Phases(Engine& e, std::string w = "") : engine(e), what(std::move(w)) {}
    Engine& engine;
    std::string what;
    void Say(const char* phase) { gTrail->push_back(what + " " + phase); }
};
struct Late : Phases {
    explicit Late(Engine& e) : Phases(e, "late") {}
    void BeginFrame() override { Say("begin"); }
    void Animate(float, float) override { Say("animate"); }
    void PostLateUpdate() override { Say("post"); }
};
struct Early : Phases {
    explicit Early(Engine& e, std::string w = "early") : Phases(e, std::move(w)) {}
    void PreUpdate(float) override { Say("pre"); }
    void EndFrame() override { Say("end"); }
};
struct Maker : Phases {
    explicit Maker(Engine& e) : Phases(e, "maker") {}
    int frame = 0;
    void Animate(float, float) override {
        ++frame;
        Say("animate");
        // Made in the middle of a phase: it runs in that phase already, after its makers.
        if (frame == 2) engine.system<Late>();
        // Replaced in the middle of a frame: the new one runs in the rest of the frame, last.
        if (frame == 3) engine.setSystem(std::make_unique<Early>(engine, "early again"));
    }
};
}  // namespace

// Each subsystem hears every phase hook it has, frame after frame, in the order the subsystems
// were made, whichever of their hooks they leave as they are; one made or replaced while a phase
// runs takes part from that moment on.
TEST(Subsystems, EachHookRunsEveryFrameInMakingOrderWhateverHooksTheOthersLeaveOut) {
    std::vector<std::string> trail;
    gTrail = &trail;
    {
        TestEngine t;
        t.engine().system<Unused>();
        t.engine().system<Early>();
        t.engine().system<Maker>();
        for (int frame = 1; frame <= 4; ++frame) {
            trail.push_back("frame " + std::to_string(frame));
            t.Frame();
        }
    }
    gTrail = nullptr;
    const std::vector<std::string> expected = {
        "frame 1", "early pre", "maker animate", "early end",
        "frame 2", "early pre", "maker animate", "late animate", "late post", "early end",
        "frame 3", "late begin", "early pre", "maker animate", "late animate", "late post", "early again end",
        "frame 4", "late begin", "early again pre", "maker animate", "late animate", "late post", "early again end"};
    EXPECT_EQ(trail, expected);
}
