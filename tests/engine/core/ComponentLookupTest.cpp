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

// An object keeps the answers of a few kinds in itself; asked for more kinds than it keeps, the
// kept answers give way in turn. Every answer must stay right however the kinds come and go.
namespace {
template <int N>
struct Kind : Component {};
template <int N>
struct Made final : Kind<N> {};
}  // namespace

TEST(ComponentLookup, ManyKindsAskedInTurnAllAnswerRight) {
    TestEngine te;
    GameObject* go = te.Create("crowded");
    auto* m0 = go->AddComponent<Made<0>>();
    auto* m3 = go->AddComponent<Made<3>>();
    auto* m6 = go->AddComponent<Made<6>>();
    auto* m9 = go->AddComponent<Made<9>>();
    auto* m11 = go->AddComponent<Made<11>>();
    auto ask = [&] {
        std::vector<const Component*> seen = {go->GetComponent<Kind<0>>(),  go->GetComponent<Kind<1>>(),
                                              go->GetComponent<Kind<2>>(),  go->GetComponent<Kind<3>>(),
                                              go->GetComponent<Kind<4>>(),  go->GetComponent<Kind<5>>(),
                                              go->GetComponent<Kind<6>>(),  go->GetComponent<Kind<7>>(),
                                              go->GetComponent<Kind<8>>(),  go->GetComponent<Kind<9>>(),
                                              go->GetComponent<Kind<10>>(), go->GetComponent<Kind<11>>()};
        return seen;
    };
    const std::vector<const Component*> want = {m0,      nullptr, nullptr, m3,      nullptr, nullptr,
                                                m6,      nullptr, nullptr, m9,      nullptr, m11};
    // Twelve kinds, more than an object keeps: three rounds, forwards and backwards.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ask(), want) << "round " << round;
        // A few kinds asked again out of turn, between the rounds.
        EXPECT_EQ(go->GetComponent<Kind<11>>(), m11);
        EXPECT_EQ(go->GetComponent<Kind<2>>(), nullptr);
        EXPECT_EQ(go->GetComponent<Kind<0>>(), m0);
    }
    // A change of components forgets every kept answer, also the ones given way and asked again.
    auto* m2 = go->AddComponent<Made<2>>();
    Destroy(m9);
    te.Frame();
    std::vector<const Component*> after = want;
    after[2] = m2;
    after[9] = nullptr;
    EXPECT_EQ(ask(), after);
    EXPECT_EQ(ask(), after);
}
