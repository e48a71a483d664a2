/*
 * Checks pickups and trigger components by placing one or two of them in a fresh World, running
 * frames and reading back the saved values, the message line or the state of the objects. Objects
 * are made inside Build. Contacts are delivered by passing a collider straight to OnTriggerEnter,
 * while delays are checked by waiting to just before and just after the expected moment. Where an
 * object is expected to disappear, the test holds it through engine::Ref, which turns false once
 * the object is gone, and raw pointers serve objects that are still alive when read.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/input/Input.h"
#include "game/world/Coin.h"
#include "game/world/DestroyObject.h"
#include "game/world/DisableObject.h"
#include "game/world/FarmPart.h"
#include "game/world/Heart.h"
#include "game/world/InterstitialPoint.h"
#include "game/world/Money.h"
#include "game/world/StartWaitAds.h"
#include "game/world/TutorHelper.h"

using namespace world_test;

namespace {
// A part pickup lying at `at`, as a farm monster drops it (no gravity, so it stays put).
FarmPart* DropPart(World& w, ResType type, Vector3 at) {
    FarmPart* part = nullptr;
    w.Build([&] {
        GameObject* g = w.Obj("Part");
        g->transform()->SetPosition(at);
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        g->AddComponent<engine::SphereCollider>()->radius = 0.2f;
        part = g->AddComponent<FarmPart>();
        part->type = type;
    });
    return part;
}

// Frames until the part has been collected (its object removed), in seconds.
double CollectTime(World& w, engine::Ref<FarmPart> part, double limit = 10) {
    // Frames are counted at 60 per second, so the default limit of 10 stops the loop after 600
    // frames. A part that is not collected therefore returns the limit and fails the caller's
    // check instead of hanging the test.
    int frames = 0;
    while (part && frames < limit * 60) {
        w.t.Frame();
        ++frames;
    }
    return frames / 60.0;
}

// Gives an existing object a box collider to hand to a trigger handler, so a test can choose
// exactly who touches the trigger without moving bodies through the physics.
engine::Collider* ColliderOn(World& w, GameObject* g) {
    engine::Collider* c = nullptr;
    w.Build([&] { c = g->AddComponent<engine::BoxCollider>(); });
    return c;
}
}  // namespace

// The waits end at 0.9 s and 1.1 s, on either side of the one second rest. The state is read at
// both points to tell resting from flying.
TEST(FarmPart, RestsOneSecondThenFliesToThePlayerAndCountsOnArrival) {
    World w;
    w.player->transform()->SetPosition({0, 0, 0});
    engine::Ref<FarmPart> part = DropPart(w, ResType::Crab, {5, 0, 0});
    w.t.Seconds(0.9);
    EXPECT_NEAR(part->transform()->position().x, 5.f, 1e-3f);
    EXPECT_FALSE(part->GetComponent<engine::Rigidbody>()->isKinematic);
    w.t.Seconds(0.2);
    // Takeoff is visible in the components: the body becomes kinematic and the collider a trigger,
    // where at 0.9 s the body was still an ordinary one.
    EXPECT_TRUE(part->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(part->GetComponent<engine::Collider>()->isTrigger);
    // About 0.1 s of the flight has passed here, roughly 1 unit. The whole flight of 4.5 units
    // lasts 0.45 s, which leaves the 0.35 s expected below.
    EXPECT_LT(part->transform()->position().x, 5.f);
    // Still zero in flight: the part is credited on arrival, not at takeoff.
    EXPECT_EQ(w.Game().Crab.Value(), 0);
    // 4.5 units at 10 per second.
    EXPECT_NEAR(CollectTime(w, part), 0.35, 0.05);
    EXPECT_EQ(w.Game().Crab.Value(), 1);
}

TEST(FarmPart, FollowsAMovingPlayerAndCountsOnlyOnArrival) {
    World w;
    engine::Ref<FarmPart> part = DropPart(w, ResType::Bron, {3, 0, 0});
    w.t.Seconds(1.1);
    // The player covers 0.5 units per frame, three times the part's 10 units per second, and ends
    // at x = -14.5. The part must fall behind, so it is still on its way when the loop ends.
    for (int i = 0; i < 30; ++i) {
        w.player->transform()->SetPosition({-static_cast<float>(i) * 0.5f, 0, 0});  // running away at 30 u/s
        w.t.Frame();
    }
    ASSERT_TRUE(part);
    EXPECT_EQ(w.Game().Bron.Value(), 0);
    // Reaching the player within 3 s shows that the part steers for the current position, not the
    // one at takeoff. A part that missed would return 10 and fail here.
    EXPECT_LT(CollectTime(w, part), 3.0);
    EXPECT_EQ(w.Game().Bron.Value(), 1);
}

// Each row sets the tutorial step and the carried count, then collects one more part. Ant parts
// are announced at steps 0 and 4 but not at 5. Scorpoion parts are announced at step 12, where a
// total of 10 or more also moves the tutorial to 13.
TEST(FarmPart, TutorialCountingMessages) {
    struct Case {
        int step;
        ResType type;
        // Count before the pickup; the message shows this plus one, so 2 gives "3/10".
        int carriedBefore;
        // Empty when no message may be shown.
        std::string message;
        int stepAfter;
    };
    const std::vector<Case> cases = {
        {0, ResType::Ant, 2, "3/10", 0},
        {4, ResType::Ant, 9, "10/10", 4},
        {5, ResType::Ant, 3, "", 5},
        {12, ResType::Scorpoion, 8, "9/10", 12},
        {12, ResType::Scorpoion, 9, "10/10", 13},
        // Parts carried before the gate opened must not strand the tutorial at step 12.
        {12, ResType::Scorpoion, 14, "15/10", 13},
        {13, ResType::Scorpoion, 10, "", 13},
        {12, ResType::Ant, 9, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", carried " + std::to_string(c.carriedBefore));
        // A new world per row keeps the counts, step and message of one case out of the next.
        World w;
        w.Game().TutorialStep.SetValue(c.step);
        (c.type == ResType::Ant ? w.Game().Ant : w.Game().Scprpion).SetValue(c.carriedBefore);
        engine::Ref<FarmPart> part = DropPart(w, c.type, {1, 0, 0});
        CollectTime(w, part);
        EXPECT_EQ((c.type == ResType::Ant ? w.Game().Ant : w.Game().Scprpion).Value(), c.carriedBefore + 1);
        // The text is read only while the line is shown, so whatever a hidden line holds counts as
        // no message.
        EXPECT_EQ(w.MessageShown() ? w.Message() : "", c.message);
        EXPECT_EQ(w.Game().TutorialStep.Value(), c.stepAfter);
    }
}

// The money lies at (100, 0, 100), far from the player, so the credit cannot come from a contact.
// Coins go from 10 to 17 between 2.9 s and 3.1 s.
TEST(Money, CreditsItsCoinsThreeSecondsAfterTheDropWhereverThePlayerIs) {
    World w;
    w.Game().Coins.SetValue(10);
    engine::Ref<Money> money;
    w.Build([&] { money = w.Obj("Money")->AddComponent<Money>(); });
    money->transform()->SetPosition({100, 0, 100});
    // The amount is stored in cost at once, while the purse changes only when the delay has run
    // out.
    money->DestroyMoney(7);
    EXPECT_EQ(money->cost, 7);
    w.t.Seconds(2.9);
    EXPECT_EQ(w.Game().Coins.Value(), 10);
    w.t.Seconds(0.2);
    EXPECT_EQ(w.Game().Coins.Value(), 17);
    EXPECT_FALSE(money);
}

TEST(Coin, IsPushedTowardItsPayeeHalfASecondAfterItIsThrown) {
    World w;
    engine::Rigidbody* rb = nullptr;
    Coin* coin = nullptr;
    GameObject* payee = nullptr;
    w.Build([&] {
        GameObject* g = w.Obj("Coin");
        rb = g->AddComponent<engine::Rigidbody>();
        // Without gravity the body keeps a velocity of exactly zero until the push, which allows
        // the exact comparison below.
        rb->useGravity = false;
        g->AddComponent<engine::SphereCollider>();
        coin = g->AddComponent<Coin>();
        payee = w.Obj("Payee");
        payee->transform()->SetPosition({0, 0, 4});
    });
    w.t.Frame();
    coin->Fly(payee->transform());
    w.t.Seconds(0.45);
    EXPECT_EQ(rb->velocity(), Vector3());
    w.t.Seconds(0.1);
    // The payee lies straight ahead on z, so a push aimed at it has almost no x or y part.
    const Vector3 v = rb->velocity();
    EXPECT_GT(v.z, 1.f);
    EXPECT_NEAR(v.x, 0.f, 1e-4f);
    EXPECT_NEAR(v.y, 0.f, 1e-4f);
}

// With 0 and 100 percent the outcome of the chance is certain, so both branches can be checked
// without controlling the random numbers.
TEST(DestroyObject, BreaksOnceAndReleasesItsHeartByChance) {
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        World w;
        DestroyObject* prop = nullptr;
        engine::Rigidbody* piece = nullptr;
        Heart* heart = nullptr;
        engine::Ref<GameObject> propObject;
        w.Build([&] {
            GameObject* g = w.Obj("Barrel");
            propObject = g;
            prop = g->AddComponent<DestroyObject>();
            prop->spawnPercent = percent;
            GameObject* p = w.Obj("Piece", g);
            piece = p->AddComponent<engine::Rigidbody>();
            piece->isKinematic = true;
            p->AddComponent<engine::BoxCollider>();
            prop->parts.push_back(piece);
            // The heart starts hidden as a child of the prop. Release has to switch it on and also
            // detach it, or it would be removed together with its parent.
            GameObject* h = w.Hidden("Heart", g);
            h->AddComponent<engine::Rigidbody>()->isKinematic = true;
            h->AddComponent<engine::SphereCollider>()->isTrigger = true;
            heart = h->AddComponent<Heart>();
            prop->heart = heart;
        });
        // Taken before the blow because at 0 percent the heart is gone by the end, when the raw
        // pointer may no longer be used.
        engine::Ref<Heart> heartRef = heart;
        w.t.Frame();
        prop->Destroy(w.player->transform());
        EXPECT_TRUE(prop->isDestroy);
        EXPECT_FALSE(piece->isKinematic);
        const bool released = percent == 100;
        EXPECT_EQ(heart->gameObject()->activeSelf(), released);
        EXPECT_EQ(heart->transform()->parent() == nullptr, released);
        if (released) {
            EXPECT_FALSE(heart->GetComponent<engine::Rigidbody>()->isKinematic);
        }
        prop->Destroy(w.player->transform());  // a second blow changes nothing
        w.t.Seconds(3.1);
        EXPECT_FALSE(propObject);
        // A released heart outlives the prop; an unreleased one goes with it.
        EXPECT_EQ(static_cast<bool>(heartRef), released);
    }
}

TEST(Heart, HealsTheMonsterBodyOnceOnContactAndIgnoresOthers) {
    World w;
    engine::Ref<Heart> heart;
    w.Build([&] {
        GameObject* h = w.Obj("Heart");
        h->AddComponent<engine::SphereCollider>()->isTrigger = true;
        heart = h->AddComponent<Heart>();
        heart->healsPoint = 10;
    });
    w.t.Frame();
    // The heart finds the monster body by itself; the test never assigns it.
    EXPECT_EQ(heart->body.get(), w.monster);
    w.monster->maxHp = 100.f;
    // 50 of 100 leaves room for the 10 points, so the maximum cannot hide a second heal.
    w.monster->curentHP = 50.f;
    heart->OnTriggerEnter(ColliderOn(w, w.body->gameObject()));
    w.t.Frame();
    EXPECT_TRUE(heart);
    EXPECT_EQ(w.monster->curentHP, 50.f);
    engine::Collider* monsterCollider = ColliderOn(w, w.monster->gameObject());
    heart->OnTriggerEnter(monsterCollider);
    // The object still exists within this frame, so a second contact can reach it. The result must
    // be 60, not 70.
    heart->OnTriggerEnter(monsterCollider);
    EXPECT_EQ(w.monster->curentHP, 60.f);
    w.t.Frame();
    EXPECT_FALSE(heart);
}

TEST(WorldTriggers, HighlightSwitchesOffAndHintShowsOnceForThePlayerOnly) {
    World w;
    DisableObject* light = nullptr;
    engine::Ref<TutorHelper> hint;
    w.Build([&] {
        light = w.Obj("Highlight")->AddComponent<DisableObject>();
        hint = w.Obj("Hint")->AddComponent<TutorHelper>();
        hint->massage = "向前走";
    });
    engine::Collider* other = ColliderOn(w, w.Obj("Crate"));
    engine::Collider* playerCollider = ColliderOn(w, w.player->gameObject());
    w.t.Frame();
    // The crate goes first: had it set off either trigger, the checks after the player's contact
    // would prove nothing.
    light->OnTriggerEnter(other);
    hint->OnTriggerEnter(other);
    EXPECT_TRUE(light->gameObject()->activeSelf());
    EXPECT_FALSE(w.MessageShown());
    light->OnTriggerEnter(playerCollider);
    hint->OnTriggerEnter(playerCollider);
    EXPECT_FALSE(light->gameObject()->activeSelf());
    EXPECT_EQ(w.Message(), "向前走");
    w.t.Frame();
    // The hint is removed after its message, whereas the highlight is merely switched off and can
    // still be read through its raw pointer.
    EXPECT_FALSE(hint);
}

TEST(WorldTriggers, FarmLocationInterstitialOnlyForTheHumanBodyWhileAdsAreAllowed) {
    struct Case {
        bool adsAllowed;
        bool humanBody;
        bool requested;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::string(c.adsAllowed ? "ads" : "no ads") + (c.humanBody ? ", body" : ", controller"));
        World w;
        AdsHelper* ads = w.MakeAds();
        InterstitialPoint* point = nullptr;
        w.Build([&] { point = w.Obj("FarmEntry")->AddComponent<InterstitialPoint>(); });
        // Unlike the highlight and the hint, this trigger answers to the human body's collider and
        // not to the one on the player's root object.
        engine::Collider* col = ColliderOn(w, c.humanBody ? w.body->gameObject() : w.player->gameObject());
        w.Game().CanShowAds.SetValue(c.adsAllowed);
        w.t.Frame();
        point->OnTriggerEnter(col);
        // The timer holds kMinDateTime until an interstitial is asked for, so any other value
        // counts as a request.
        EXPECT_EQ(ads->interstitialTimer != AdsHelper::kMinDateTime, c.requested);
    }
}

TEST(WorldTriggers, IdleInterstitialAfterFortySecondsWithoutATouch) {
    struct Case {
        double touchEvery;  // 0: never
        bool requested;
    };
    for (const Case& c : {Case{0, true}, Case{30, false}}) {
        SCOPED_TRACE(c.touchEvery);
        World w;
        AdsHelper* ads = w.MakeAds();
        w.scene->CanShowAds = true;
        StartWaitAds* watcher = nullptr;
        w.Build([&] { watcher = w.Obj("Idle")->AddComponent<StartWaitAds>(); });
        for (double t = 0; t < 90; t += 1.0) {
            // With an interval of 30 the touches come at t = 0, 30 and 60. The first condition
            // keeps fmod from being called with a zero divisor.
            if (c.touchEvery > 0 && std::fmod(t, c.touchEvery) == 0) {
                engine::Input::PointerDown({10, 10});
                w.t.Frame();
                engine::Input::PointerUp();
            }
            w.t.Seconds(1);
        }
        EXPECT_EQ(ads->interstitialTimer != AdsHelper::kMinDateTime, c.requested);
        if (!c.requested) {
            // The last touch is followed by about 30 s of idling, so the watcher's counter ends
            // below the 40 s threshold.
            EXPECT_LT(watcher->stopTime, 40.f);
        }
    }
}
