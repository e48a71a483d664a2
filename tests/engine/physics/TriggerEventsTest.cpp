#include <gtest/gtest.h>

#include <map>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;
using Lines = std::vector<std::string>;

namespace {

// A static trigger zone and a kinematic ball the test places by hand, step by step.
struct ZoneAndBall {
    TestEngine t;
    Lines log;
    GameObject* zone = MakeBox(t, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* ball = MakeBall(t, "Ball", {-3, 0, 0});
    ZoneAndBall() {
        Float(ball, true);
        Listen(zone, log);
        Listen(ball, log);
    }
    void Place(Vector3 p) { ball->transform()->SetPosition(p); }
    Lines StepAt(Vector3 p) {
        Place(p);
        Steps(t, 1);
        return Take(log);
    }
};

}  // namespace

TEST(TriggerEvents, EnterStayExitFollowTheGeometry) {
    ZoneAndBall s;
    EXPECT_EQ(s.StepAt({-3, 0, 0}), Lines{});
    EXPECT_EQ(s.StepAt({-1.2f, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(s.StepAt({-0.5f, 0, 0}), (Lines{"Zone stay Ball", "Ball stay Zone"}));
    EXPECT_EQ(s.StepAt({0.5f, 0, 0}), (Lines{"Zone stay Ball", "Ball stay Zone"}));
    EXPECT_EQ(s.StepAt({3, 0, 0}), (Lines{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(s.StepAt({3, 0, 0}), Lines{});
}

TEST(TriggerEvents, BoundingBoxesOverlappingIsNotInside) {
    // Near the zone's corner the ball's bounds overlap the zone's long before the shapes touch:
    // at (1.4, 1.4) the centre is 0.57 from the corner, at (1.3, 1.3) it is 0.42 (radius 0.5).
    ZoneAndBall s;
    EXPECT_EQ(s.StepAt({1.4f, 1.4f, 0}), Lines{});
    EXPECT_EQ(s.StepAt({1.3f, 1.3f, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(s.StepAt({1.4f, 1.4f, 0}), (Lines{"Zone exit Ball", "Ball exit Zone"}));
    // Touching exactly counts as inside.
    EXPECT_EQ(s.StepAt({1.5f, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST(TriggerEvents, ABodyDestroyedInsideExitsOnceAndOnlyForTheSurvivor) {
    ZoneAndBall s;
    s.StepAt({0, 0, 0});
    s.StepAt({0, 0, 0});
    Destroy(s.ball);
    Steps(s.t, 1);  // the ball still stays during this step, and goes at the end of the frame
    EXPECT_EQ(Take(s.log), (Lines{"Zone stay Ball", "Ball stay Zone", "Zone exit Ball"}));
    Steps(s.t, 3);
    EXPECT_EQ(Take(s.log), Lines{});
    EXPECT_EQ(s.t.engine().system<PhysicsWorld>().stats().triggerPairs, 0);
}

TEST(TriggerEvents, DisablingAndReenablingAColliderSendsANewEnter) {
    ZoneAndBall s;
    s.StepAt({0, 0, 0});
    s.StepAt({0, 0, 0});
    auto* zoneCollider = s.zone->GetComponent<BoxCollider>();

    zoneCollider->SetEnabled(false);  // exits at once, both sides
    EXPECT_EQ(Take(s.log), (Lines{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(s.StepAt({0, 0, 0}), Lines{});  // disabled: nothing while the ball stays

    zoneCollider->SetEnabled(true);
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));

    // Off and on again in one go (how a machine re-offers itself to a player standing in it).
    zoneCollider->SetEnabled(false);
    zoneCollider->SetEnabled(true);
    EXPECT_EQ(Take(s.log), (Lines{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone stay Ball", "Ball stay Zone"}));
}

TEST(TriggerEvents, DeactivatedObjectsHearNothingAndEnterAgainWhenBack) {
    ZoneAndBall s;
    s.StepAt({0, 0, 0});
    s.zone->SetActive(false);
    EXPECT_EQ(Take(s.log), (Lines{"Ball exit Zone"}));
    EXPECT_EQ(s.StepAt({0, 0, 0}), Lines{});
    s.zone->SetActive(true);
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST(TriggerEvents, AHandlerThatSwitchesItsZoneOffEndsThePairQuietly) {
    // A highlight that hides itself when touched: the ball never hears of a pair that ended
    // before its own enter was delivered.
    struct HideOnEnter : Component {
        void OnTriggerEnter(Collider*) override { gameObject()->SetActive(false); }
    };
    ZoneAndBall s;
    s.zone->AddComponent<HideOnEnter>();
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball"}));
    EXPECT_FALSE(s.zone->activeSelf());
    EXPECT_EQ(s.StepAt({0, 0, 0}), Lines{});
}

TEST(TriggerEvents, DisabledComponentsStillHear) {
    ZoneAndBall s;
    s.zone->GetComponent<EventLog>()->SetEnabled(false);
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

namespace {
// Handlers a class has from its base, and a class with only some of them.
struct InheritedLog : EventLog {};
struct ExitOnly : Component {
    Lines* lines = nullptr;
    void OnTriggerExit(Collider* o) override { lines->push_back(gameObject()->name + " exit only " + o->gameObject()->name); }
};
}  // namespace

TEST(TriggerEvents, EachCallbackReachesEveryClassThatHandlesItInOrder) {
    // The zone has a component with no handler at all, one that handles only exits and one
    // whose handlers come from its base class, in that order, after the fixture's own log.
    ZoneAndBall s;
    s.zone->AddComponent<Component>();
    s.zone->AddComponent<ExitOnly>()->lines = &s.log;
    s.zone->AddComponent<InheritedLog>()->lines = &s.log;
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Zone enter Ball", "Ball enter Zone"}));
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone stay Ball", "Zone stay Ball", "Ball stay Zone"}));
    EXPECT_EQ(s.StepAt({3, 0, 0}),
              (Lines{"Zone exit Ball", "Zone exit only Ball", "Zone exit Ball", "Ball exit Zone"}));
}

TEST(TriggerEvents, CallbacksFollowComponentsRemovedAndAddedLater) {
    // Removing a component in front of the handlers, then adding one behind them, leaves each
    // callback going to exactly the classes that handle it, in the object's order.
    ZoneAndBall s;
    Component* plain = s.zone->AddComponent<Component>();
    s.zone->AddComponent<ExitOnly>()->lines = &s.log;
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone enter Ball", "Ball enter Zone"}));
    Destroy(plain);
    s.zone->AddComponent<InheritedLog>()->lines = &s.log;
    EXPECT_EQ(s.StepAt({0, 0, 0}), (Lines{"Zone stay Ball", "Zone stay Ball", "Ball stay Zone"}));
    EXPECT_EQ(s.StepAt({3, 0, 0}),
              (Lines{"Zone exit Ball", "Zone exit only Ball", "Zone exit Ball", "Ball exit Zone"}));
}

TEST(TriggerEvents, WhichPairsReport) {
    struct Case {
        const char* name;
        bool zoneTrigger, zoneBody, otherTrigger, otherBody;
        bool reported;
    };
    const Case cases[] = {
        {"static trigger, moving solid", true, false, false, true, true},
        {"static trigger, moving trigger", true, false, true, true, true},
        {"moving trigger, static solid", true, true, false, false, true},
        {"moving trigger, moving trigger", true, true, true, true, true},
        {"static trigger, static solid", true, false, false, false, false},
        {"static trigger, static trigger", true, false, true, false, false},
        {"static solid, moving solid (no trigger)", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine t;
        Lines log;
        GameObject* zone = MakeBox(t, "Zone", {0, 0, 0}, {2, 2, 2}, c.zoneTrigger);
        GameObject* other = MakeBall(t, "Other", {0.5f, 0, 0}, 0.5f, c.otherTrigger);
        if (c.zoneBody) Float(zone, true);
        if (c.otherBody) Float(other, true);
        Listen(zone, log);
        Steps(t, 2);
        Lines want = c.reported ? Lines{"Zone enter Other", "Zone stay Other"} : Lines{};
        EXPECT_EQ(log, want);
    }
}

TEST(TriggerEvents, ColliderOnAChildReportsToItsObjectAndItsBodysObject) {
    TestEngine t;
    Lines log;
    GameObject* zone = MakeBox(t, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* player = t.Create("Player");
    player->transform()->SetPosition({-5, 0, 0});
    Float(player, true);
    GameObject* feet = MakeBall(t, "Feet", {-5, 0, 0}, 0.5f, false);
    feet->transform()->SetParent(player->transform());
    // A trigger of the same body overlapping the feet: a body never reports against itself.
    GameObject* reach = MakeBox(t, "Reach", {-5, 0, 0}, {3, 3, 3}, true);
    reach->transform()->SetParent(player->transform());
    Listen(zone, log);
    Listen(player, log);
    Listen(feet, log);
    Steps(t, 1);
    EXPECT_EQ(Take(log), Lines{});
    player->transform()->SetPosition({0, 0, 0});
    Steps(t, 1);
    // Pairs in id order: Zone-Feet, Zone-Reach. Each side: its own object, then the body's.
    EXPECT_EQ(Take(log), (Lines{"Zone enter Feet", "Feet enter Zone", "Player enter Zone", "Zone enter Reach",
                                "Player enter Zone"}));
    EXPECT_EQ(feet->GetComponent<SphereCollider>()->attachedRigidbody(), player->GetComponent<Rigidbody>());
}

TEST(TriggerEvents, ATriggerRidingOnAFallingBodyFollowsIt) {
    TestEngine t;
    Lines log;
    GameObject* sensor = MakeBox(t, "Sensor", {0, 0, 0}, {1, 1, 1}, true);
    sensor->AddComponent<Rigidbody>();  // falls under gravity
    GameObject* floorMark = MakeBox(t, "Mark", {0, -3, 0}, {4, 0.2f, 4}, true);
    Float(floorMark, true);
    Listen(floorMark, log);
    t.Seconds(1.0);  // about 4.9 units down: through the mark at y = -3
    EXPECT_EQ(std::count(log.begin(), log.end(), "Mark enter Sensor"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Mark exit Sensor"), 1);
}

TEST(TriggerEvents, TriggersFollowTheLayerMatrix) {
    TestEngine t;
    const int dead = DeadEnemyLayer();
    Physics::IgnoreLayerCollision(dead, LayerMask::NameToLayer("Default"));
    Lines log;
    GameObject* zone = MakeBox(t, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* enemy = MakeBall(t, "Enemy", {0, 0, 0});
    Float(enemy, true);
    enemy->layer = dead;
    Listen(zone, log);
    Steps(t, 2);
    EXPECT_EQ(Take(log), Lines{});
    enemy->layer = 0;  // back to "Default" while inside
    Steps(t, 1);
    EXPECT_EQ(Take(log), (Lines{"Zone enter Enemy"}));
    enemy->layer = dead;
    Steps(t, 1);
    EXPECT_EQ(Take(log), (Lines{"Zone exit Enemy"}));
    Physics::IgnoreLayerCollision(dead, 0, false);
    Steps(t, 1);
    EXPECT_EQ(Take(log), (Lines{"Zone enter Enemy"}));
}

TEST(TriggerEvents, ChangingIsTriggerAtRunTimeTakesEffect) {
    // A ball falls through a trigger slab; made solid, the slab catches the next ball.
    TestEngine t;
    GameObject* slab = MakeBox(t, "Slab", {0, 0, 0}, {6, 1, 6}, true);
    GameObject* first = MakeBall(t, "First", {-1, 2, 0});
    first->AddComponent<Rigidbody>();
    t.Seconds(1.0);
    EXPECT_LT(first->transform()->position().y, -1.f);
    slab->GetComponent<BoxCollider>()->isTrigger = false;
    GameObject* second = MakeBall(t, "Second", {1, 2, 0});
    second->AddComponent<Rigidbody>();
    t.Seconds(1.5);
    EXPECT_NEAR(second->transform()->position().y, 1.0f, 0.03f);
}

namespace {
Lines RunCrowd() {
    TestEngine t;
    Lines log;
    for (int i = 0; i < 3; ++i) Listen(MakeBox(t, "Zone" + std::to_string(i), {i * 3.f, 0, 0}, {2, 2, 2}, true), log);
    for (int i = 0; i < 6; ++i) {
        GameObject* b = MakeBall(t, "Ball" + std::to_string(i), {-4.f + i * 0.3f, 0.2f * i, 0}, 0.4f);
        b->AddComponent<Rigidbody>()->useGravity = false;
        b->GetComponent<Rigidbody>()->SetVelocity({6.f + i, 0, 0});
        Listen(b, log);
    }
    t.Seconds(2.0);
    return log;
}
}  // namespace

TEST(TriggerEvents, TheSameInputsGiveTheSameCallbacksInTheSameOrder) {
    Lines first = RunCrowd();
    Lines second = RunCrowd();
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, second);
}

TEST(TriggerEvents, PairsOfOneStepGoInTheOrderTheCollidersWereCreated) {
    TestEngine t;
    Lines log;
    Listen(MakeBox(t, "Zulu", {-0.5f, 0, 0}, {2, 2, 2}, true), log);
    Listen(MakeBox(t, "Alpha", {0.5f, 0, 0}, {2, 2, 2}, true), log);
    GameObject* ball = MakeBall(t, "Ball", {0, 0, 0});
    Float(ball, true);
    Steps(t, 1);
    EXPECT_EQ(log, (Lines{"Zulu enter Ball", "Alpha enter Ball"}));
}

TEST(TriggerEvents, EveryShapePairIsTestedExactly) {
    // Bullet picks a different test for each pair of shapes; each must see the overlap, and only
    // when they overlap: the other shape sits 0.2 inside, then 0.2 out.
    enum Shape { Box, Sphere, Capsule };
    auto add = [](TestEngine& t, const char* name, Shape s, Vector3 pos, bool trigger) {
        GameObject* go = t.Create(name);
        go->transform()->SetPosition(pos);
        Collider* c = nullptr;
        if (s == Box) c = go->AddComponent<BoxCollider>();
        if (s == Sphere) c = go->AddComponent<SphereCollider>();
        if (s == Capsule) c = go->AddComponent<CapsuleCollider>();  // radius 0.5, 2 tall
        c->isTrigger = trigger;
        return go;
    };
    const char* names[] = {"box", "sphere", "capsule"};
    for (Shape zoneShape : {Box, Sphere, Capsule})
        for (Shape otherShape : {Box, Sphere, Capsule})
            for (bool otherTrigger : {false, true}) {
                SCOPED_TRACE(std::string(names[zoneShape]) + " trigger vs " + names[otherShape] +
                             (otherTrigger ? " trigger" : " solid"));
                TestEngine t;
                Lines log;
                Listen(add(t, "Zone", zoneShape, {0, 0, 0}, true), log);
                GameObject* other = add(t, "Other", otherShape, {0.8f, 0, 0}, otherTrigger);
                Float(other, true);
                Steps(t, 1);
                EXPECT_EQ(Take(log), (Lines{"Zone enter Other"}));
                other->transform()->SetPosition({1.2f, 0, 0});
                Steps(t, 1);
                EXPECT_EQ(Take(log), (Lines{"Zone exit Other"}));
            }
}

TEST(TriggerEvents, ASleepingBodyStaysInside) {
    TestEngine t;
    Lines log;
    MakeBox(t, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    Listen(MakeBox(t, "Zone", {0, 1, 0}, {3, 2, 3}, true), log);
    GameObject* crate = MakeBox(t, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    t.Seconds(3.0);
    ASSERT_TRUE(rb->IsSleeping());
    Take(log);
    Steps(t, 3);
    EXPECT_EQ(Take(log), (Lines{"Zone stay Crate", "Zone stay Crate", "Zone stay Crate"}));
    auto found = Physics::OverlapSphere({0, 0.5f, 0}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), crate);
}

TEST(TriggerEvents, AStayHandlerThatEndsAnotherPairLeavesTheRestInOrder) {
    // Three balls stay in one zone: pairs Zone-A, Zone-B, Zone-C. While B hears its stay, it
    // switches off the collider of A (a pair delivered before it) or of C (one still to come):
    // the ended pair exits at once, and every other pair still hears its stay, in order.
    struct SwitchOff : Component {
        Collider* victim = nullptr;
        void OnTriggerStay(Collider*) override {
            if (victim) victim->SetEnabled(false);
            victim = nullptr;
        }
    };
    struct Case {
        const char* victim;
        Lines want;
    };
    const Case cases[] = {
        {"A",
         {"Zone stay A", "A stay Zone", "Zone stay B", "B stay Zone", "Zone exit A", "A exit Zone", "Zone stay C",
          "C stay Zone"}},
        {"C", {"Zone stay A", "A stay Zone", "Zone stay B", "B stay Zone", "Zone exit C", "C exit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.victim);
        TestEngine t;
        Lines log;
        Listen(MakeBox(t, "Zone", {0, 0, 0}, {4, 2, 2}, true), log);
        std::map<std::string, GameObject*> balls;
        for (const char* name : {"A", "B", "C"}) {
            balls[name] = MakeBall(t, name, {static_cast<float>(balls.size()) - 1.f, 0, 0});
            Float(balls[name], true);
            Listen(balls[name], log);
        }
        auto* switchOff = balls["B"]->AddComponent<SwitchOff>();
        Steps(t, 1);
        EXPECT_EQ(Take(log), (Lines{"Zone enter A", "A enter Zone", "Zone enter B", "B enter Zone", "Zone enter C",
                                    "C enter Zone"}));
        switchOff->victim = balls[c.victim]->GetComponent<SphereCollider>();
        Steps(t, 1);
        EXPECT_EQ(Take(log), c.want);
        Steps(t, 1);
        EXPECT_EQ(Take(log).size(), 4u);  // two pairs left, both sides
    }
}
