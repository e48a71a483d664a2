/*
 * Exercises events, scene loading, transforms and seeded random numbers, with a TestEngine built
 * inside each test that needs one. The event cases work on a bare Event and let each listener
 * record what it received, so a lost, repeated or misdirected call shows up as a wrong list or
 * total. Scene loads and unloads are asked for first and take effect when a frame is run. The
 * transform cases compare placements worked out by hand, with angles in degrees and y up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
// Set ev before raising into OnceOnly: it unsubscribes through that pointer without a null check.
// OnValue does not use it.
struct Listener {
    Event<int>* ev = nullptr;
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
    void OnceOnly(int v) {
        got.push_back(v);
        ev->Unsubscribe(this, &Listener::OnceOnly);
    }
};
// Counts for the whole process and is not reset, so a second test that raises into FreeHandler
// would upset the exact count expected below.
int freeCalls = 0;
void FreeHandler(int) { ++freeCalls; }
}  // namespace

TEST(Events, SubscribeAndUnsubscribeByValue) {
    Event<int> ev;
    ev.Raise(1);  // nobody listens: nothing happens
    Listener a, b;
    ev.Subscribe(&a, &Listener::OnValue);
    ev.Subscribe(&b, &Listener::OnValue);
    ev.Subscribe(&FreeHandler);
    ev.Raise(2);
    ev.Unsubscribe(&a, &Listener::OnValue);
    ev.Unsubscribe(&FreeHandler);
    ev.Raise(3);
    // Each listener holds just the values raised while it was subscribed: a left before 3, b
    // stayed for both, and the free function heard only 2.
    EXPECT_EQ(a.got, (std::vector<int>{2}));
    EXPECT_EQ(b.got, (std::vector<int>{2, 3}));
    EXPECT_EQ(freeCalls, 1);
}

TEST(Events, UnsubscribingDuringARaise) {
    Event<int> ev;
    Listener once, steady;
    once.ev = &ev;
    // The listener that removes itself comes first on purpose. If the removal shifted the list
    // under the running raise, steady would be skipped and miss the 1.
    ev.Subscribe(&once, &Listener::OnceOnly);
    ev.Subscribe(&steady, &Listener::OnValue);
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(once.got, (std::vector<int>{1}));
    EXPECT_EQ(steady.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Scenes, LoadCompletesOnALaterFrameAndNotifies) {
    TestEngine t;
    std::vector<std::string> loaded;
    // The address of the list serves as the owner of this subscription, since a lambda has no
    // object of its own to name.
    t.engine().sceneLoaded.Subscribe(&loaded, [&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    t.engine().RegisterScene("Level_1", [](Scene& s) { s.CreateGameObject("orchestrator")->tag = "GameScene"; });
    auto op = t.engine().LoadSceneAsync("Level_1", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    // Finding no tagged object yet shows that the builder has not run at the time of the request;
    // a single frame then builds the scene, completes the operation and notifies.
    EXPECT_EQ(GameObject::FindWithTag("GameScene"), nullptr);
    t.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level_1"}));
    ASSERT_NE(GameObject::FindWithTag("GameScene"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("GameScene")->scene()->name(), "Level_1");

    Scene* level = t.engine().GetSceneByName("Level_1");
    // Made active before it is unloaded, so that the engine has to fall back to another scene,
    // here the one named Test.
    EXPECT_TRUE(SceneManager::SetActiveScene(level));
    t.engine().UnloadSceneAsync("Level_1");
    t.Frame();
    EXPECT_EQ(t.engine().GetSceneByName("Level_1"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
}

TEST(Scenes, UnknownSceneIsAnErrorNotACrash) {
    testing_support::QuietLog quiet;
    TestEngine t;
    LogCapture log;
    // An unregistered name gives a null operation at once, so callers must check the result before
    // asking isDone. The log has to name the scene.
    EXPECT_EQ(t.engine().LoadSceneAsync("Level_99", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains("Level_99"));
}

TEST(Transforms, ParentingKeepsOrResetsWorldPlacement) {
    TestEngine t;
    auto* parent = t.Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* child = t.Create("c");
    // The child stands 5 along world z from the parent. Keeping its world placement means its
    // local position must be recomputed: the turned parent's +x points to world -z, so world +5 z
    // becomes local -5 x.
    child->transform()->SetPosition({10, 0, 5});
    child->transform()->SetParent(parent->transform(), true);
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // +z of a parent turned 90 degrees about y is world +x.
    Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, -5, 1e-4);
    auto* other = t.Create("o");
    other->transform()->SetLocalPosition({0, 0, 1});
    // With false the local values stay and the world placement changes: local (0, 0, 1) turns to
    // +x and is added to the parent's 10, which gives 11.
    other->transform()->SetParent(parent->transform(), false);
    Vector3 w = other->transform()->position();
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
}

// World placement is kept between reads: every way a value above can change must reach the
// grandchild read before the change.
TEST(Transforms, WorldPlacementFollowsEveryChangeAbove) {
    TestEngine t;
    auto* root = t.Create("root");
    auto* mid = t.Create("mid", root->transform());
    auto* leaf = t.Create("leaf", mid->transform());
    leaf->transform()->SetLocalPosition({0, 0, 1});
    // Each call also reads the leaf's world position, which leaves a remembered value for the next
    // change to make stale. Dropping a call between two changes would weaken the test.
    auto expectAt = [&](Vector3 want) {
        const Vector3 p = leaf->transform()->position();
        EXPECT_NEAR(p.x, want.x, 1e-4);
        EXPECT_NEAR(p.y, want.y, 1e-4);
        EXPECT_NEAR(p.z, want.z, 1e-4);
    };
    expectAt({0, 0, 1});
    root->transform()->SetLocalPosition({5, 0, 0});
    expectAt({5, 0, 1});
    mid->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
    expectAt({6, 0, 0});
    root->transform()->SetLocalScale({2, 2, 2});
    // The leaf's offset of 1 along x is doubled by the root's scale and added to the root's
    // position: 5 + 2 * 1 = 7.
    expectAt({7, 0, 0});  // the root's own position is not scaled
    EXPECT_NEAR(leaf->transform()->lossyScale().x, 2, 1e-5);
    auto* other = t.Create("other");
    other->transform()->SetPosition({0, 10, 0});
    mid->transform()->SetParent(other->transform(), false);  // keeps local values under a new parent
    // Under the new parent the root's offset and scale no longer count, while mid keeps its own 90
    // degree turn: (0, 10, 0) plus 1 along x.
    expectAt({1, 10, 0});
    other->transform()->Rotate({0, 90, 0});
    // The two turns add up to 180 degrees, so the leaf's local +z now points to world -z.
    expectAt({0, 10, -1});
}

TEST(Transforms, LookAtAndRotateTowardsFollowTheLeftHandedConvention) {
    TestEngine t;
    auto* go = t.Create("eye");
    // The object stands at the origin, so looking at this point means facing +x, a yaw of 90.
    go->transform()->LookAt(Vector3{1, 0, 0});
    Vector3 f = go->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(go->transform()->right().z, -1, 1e-5);  // right of +x is -z when y is up
    // The target direction is at yaw 0 and the step is limited to 30 degrees, so the turn stops at
    // 90 - 30 = 60.
    go->transform()->RotateTowards(Vector3{0, 0, 1}, 30.f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 60, 1e-3);
}

TEST(RandomNumbers, SameSeedSameSequence) {
    std::vector<int> first, second;
    {
        // Each sequence is drawn in its own block, so the first engine is gone before the second
        // is built with the same seed.
        TestEngine t(42);
        for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 100));
    }
    {
        TestEngine t(42);
        for (int i = 0; i < 5; ++i) second.push_back(Random::Range(0, 100));
    }
    EXPECT_EQ(first, second);
    TestEngine t(1);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(3, 5);
        // The integer range leaves out its upper bound: Range(3, 5) may give 3 or 4. The float
        // check below accepts both ends.
        EXPECT_TRUE(v == 3 || v == 4);
        float f = Random::Range(1.f, 2.f);
        EXPECT_TRUE(f >= 1.f && f <= 2.f);
    }
}

namespace {
// Two bases, so that a member pointer of the derived class may need an adjustment of `this`.
struct Noise {
    // The virtual destructor and the field give this base a size, so Named does not start at the
    // address of the whole Speaker. The value 7 is checked later to show that no call wrote here
    // by mistake.
    virtual ~Noise() = default;
    int noise = 7;
};
struct Named {
    std::string said;
    void Say(const std::string& text, int times) {
        for (int i = 0; i < times; ++i) said += text;
    }
};
struct Speaker : Noise, Named {
    virtual void Count(const std::string&, int n) { counted += n; }
    int counted = 0;
};
struct LoudSpeaker : Speaker {
    // Ten times the base's step, so the total tells which version ran: 20 for the override with n
    // = 2, against 2 for the base.
    void Count(const std::string&, int n) override { counted += 10 * n; }
};
}  // namespace

TEST(Events, MemberSubscriptionsReachTheirObjects) {
    // Members of a second base and virtual members reach the object they were given, references
    // arrive as passed, and a slot freed by an unsubscription serves a later subscriber afresh.
    Event<const std::string&, int> ev;
    LoudSpeaker loud;
    Speaker plain;
    std::vector<std::string> order;
    ev.Subscribe(&order, [&](const std::string& t, int) { order.push_back("key " + t); });
    // Naming the class hands over &loud as a pointer to its Named part. The unsubscription below
    // names the same class, so that both speak of the same address.
    ev.Subscribe<Named>(&loud, &Named::Say);
    ev.Subscribe<Speaker>(&loud, &Speaker::Count);
    ev.Subscribe<Speaker>(&plain, &Speaker::Count);
    const std::string word = "ab";
    ev.Raise(word, 2);
    EXPECT_EQ(loud.said, "abab");
    EXPECT_EQ(loud.counted, 20);  // the override, as a virtual call
    EXPECT_EQ(plain.counted, 2);
    EXPECT_EQ(loud.noise, 7);
    EXPECT_EQ(order, (std::vector<std::string>{"key ab"}));

    ev.Unsubscribe<Speaker>(&loud, &Speaker::Count);
    ev.Unsubscribe<Named>(&loud, &Named::Say);
    Named late;
    ev.Subscribe(&late, &Named::Say);
    // The literal becomes a temporary string that lives until Raise returns, long enough for
    // handlers that take it by reference.
    ev.Raise("c", 1);
    EXPECT_EQ(loud.said, "abab");
    EXPECT_EQ(loud.counted, 20);
    EXPECT_EQ(plain.counted, 3);
    EXPECT_EQ(late.said, "c");
    EXPECT_EQ(order, (std::vector<std::string>{"key ab", "key c"}));
    // The lambda, plain and late remain; both subscriptions of loud are gone.
    EXPECT_EQ(ev.Count(), 3u);

    // The same object and member twice: unsubscribing removes the later one only.
    ev.Subscribe(&late, &Named::Say);
    ev.Raise("d", 1);
    // One raise reaches late once per subscription, so "d" is added twice to the earlier "c".
    // After one unsubscription "e" is added once.
    EXPECT_EQ(late.said, "cdd");
    ev.Unsubscribe(&late, &Named::Say);
    ev.Raise("e", 1);
    EXPECT_EQ(late.said, "cdde");
}
