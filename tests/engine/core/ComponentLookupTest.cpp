// Component lookups answer from remembered results and type keys: these cases catch an answer
// that outlives the component it names, or a class matched by the wrong key.
#include <gtest/gtest.h>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
struct Hurtable {
    virtual ~Hurtable() = default;
    virtual int hp() const = 0;
};
struct Base : Component {};
struct Walker final : Base {};
struct Flyer final : Base, Hurtable {
    int hp() const override { return 7; }
};
}  // namespace

TEST(ComponentLookup, BaseClassAnswerFollowsAddAndDestroy) {
    TestEngine te;
    GameObject* go = te.Create("enemy");
    EXPECT_EQ(go->GetComponent<Base>(), nullptr);  // a miss is remembered too...
    auto* walker = go->AddComponent<Walker>();
    EXPECT_EQ(go->GetComponent<Base>(), walker);  // ...and forgotten when a component arrives
    auto* flyer = go->AddComponent<Flyer>();
    EXPECT_EQ(go->GetComponent<Base>(), walker);  // the first in order still answers
    Destroy(walker);
    te.Frame();
    EXPECT_EQ(go->GetComponent<Base>(), flyer);
    EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{flyer}));
}

TEST(ComponentLookup, ExactClassesAndInterfaces) {
    TestEngine te;
    GameObject* go = te.Create("enemy");
    auto* flyer = go->AddComponent<Flyer>();
    EXPECT_EQ(go->GetComponent<Walker>(), nullptr);  // a sibling class under the same base
    EXPECT_EQ(go->GetComponent<Flyer>(), flyer);
    Hurtable* h = go->GetComponent<Hurtable>();  // an interface the component also has
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->hp(), 7);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
}

// While an object is being destroyed, its components' OnDestroy hooks look at one another: a
// sibling already on its way out must not be handed back from a remembered answer.
namespace {
struct Looker final : Component {
    Base** seen = nullptr;
    void OnDestroy() override { *seen = GetComponent<Base>(); }
};
}  // namespace

TEST(ComponentLookup, NothingIsFoundOnAnObjectBeingDestroyed) {
    TestEngine te;
    GameObject* go = te.Create("enemy");
    go->AddComponent<Walker>();
    Base* seen = reinterpret_cast<Base*>(&te);  // anything but null
    go->AddComponent<Looker>()->seen = &seen;
    te.Frame();
    ASSERT_NE(go->GetComponent<Base>(), nullptr);  // remembered before the destroy
    Destroy(go);
    te.Frame();
    EXPECT_EQ(seen, nullptr);
}
