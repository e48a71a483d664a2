// The physics world reads a transform's placement again only after the transform says it may have
// moved. These cases move, scale and re-parent colliders and bodies in every way a transform can
// change (through an ancestor, after another reader, between queries) and check that the world
// sees each change, and that what stood still is still where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// The height of the first surface a ray straight down at (x, z) meets, or a miss.
std::optional<float> TopAt(float x, float z) {
    auto hit = Physics::Raycast({x, 50, z}, Vector3::down(), 100.f, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

// A static 2x2x2 box at (0, 1, 0) under two empty parents, read once by the world.
struct Stack {
    TestEngine t;
    GameObject* grand = t.Create("Grand");
    GameObject* parent = t.Create("Parent", grand->transform());
    GameObject* box = MakeBox(t, "Box", {0, 1, 0}, {2, 2, 2}, false, parent->transform());
    Stack() {
        t.Frame();
        EXPECT_NEAR(TopAt(0, 0).value_or(-1), 2.f, 1e-4f);
    }
};

}  // namespace

TEST(PlacementTracking, EveryWayOfMovingAStaticColliderIsSeen) {
    struct Case {
        const char* name;
        std::function<void(Stack&)> change;
        Vector3 probe;   // where the ray comes down
        float top;       // the height it should meet there
    };
    const Case cases[] = {
        {"its own position", [](Stack& s) { s.box->transform()->SetPosition({5, 1, 0}); }, {5, 0, 0}, 2.f},
        {"its grandparent's position", [](Stack& s) { s.grand->transform()->SetPosition({0, 3, 5}); }, {0, 0, 5}, 5.f},
        {"its parent's rotation",
         [](Stack& s) { s.parent->transform()->SetRotation(Quaternion::Euler({0, 0, 90})); }, {-1, 0, 0}, 1.f},
        {"its grandparent's scale", [](Stack& s) { s.grand->transform()->SetLocalScale({2, 2, 2}); }, {1.5f, 0, 0}, 4.f},
        {"a move read by someone else, then a second move",
         [](Stack& s) {
             s.box->transform()->SetPosition({3, 1, 0});
             (void)s.box->transform()->position();  // freshens the world values without the physics world
             s.parent->transform()->SetPosition({0, 0, 4});
         },
         {3, 0, 4}, 2.f},
        {"a new parent",
         [](Stack& s) {
             GameObject* other = s.t.Create("Other");
             other->transform()->SetPosition({-6, 2, 0});
             s.box->transform()->SetParent(other->transform(), false);
         },
         {-6, 0, 0}, 4.f},
        {"its size alone", [](Stack& s) { s.box->GetComponent<BoxCollider>()->size = {2, 6, 2}; }, {0, 0, 0}, 4.f},
        {"its centre alone", [](Stack& s) { s.box->GetComponent<BoxCollider>()->center = {0, 0, 7}; }, {0, 0, 7}, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stack s;
        c.change(s);
        // Seen by the next query, before any step, and still after steps.
        EXPECT_NEAR(TopAt(c.probe.x, c.probe.z).value_or(-1), c.top, 1e-3f);
        s.t.Frame(3);
        EXPECT_NEAR(TopAt(c.probe.x, c.probe.z).value_or(-1), c.top, 1e-3f);
    }
}

TEST(PlacementTracking, ABoxLeftAloneStaysWhileItsNeighboursMove) {
    Stack s;
    GameObject* neighbour = MakeBox(s.t, "Neighbour", {10, 1, 0}, {2, 2, 2});
    for (int i = 0; i < 20; ++i) {
        neighbour->transform()->SetPosition({10, 1, static_cast<float>(i)});
        s.t.Frame();
    }
    EXPECT_NEAR(TopAt(0, 0).value_or(-1), 2.f, 1e-4f);
    EXPECT_NEAR(TopAt(10, 19).value_or(-1), 2.f, 1e-4f);
    EXPECT_FALSE(TopAt(10, 0));
}

TEST(PlacementTracking, TwoCollidersOnOneObjectKeepFollowingItWhenOneGoes) {
    TestEngine t;
    GameObject* go = MakeBox(t, "Pair", {0, 1, 0}, {2, 2, 2});
    auto* ball = go->AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->center = {4, 0, 0};
    t.Frame();
    go->GetComponent<BoxCollider>()->SetEnabled(false);
    t.Frame();
    go->transform()->SetPosition({0, 5, 3});
    t.Frame();
    EXPECT_NEAR(TopAt(4, 3).value_or(-1), 5.5f, 1e-3f);
    EXPECT_FALSE(TopAt(0, 3));  // the disabled box is gone
    go->GetComponent<BoxCollider>()->SetEnabled(true);
    t.Frame();
    EXPECT_NEAR(TopAt(0, 3).value_or(-1), 6.f, 1e-3f);
}

TEST(PlacementTracking, AKinematicBodyMovedThroughItsParentReachesATrigger) {
    TestEngine t;
    std::vector<std::string> lines;
    GameObject* zone = MakeBox(t, "Zone", {6, 0, 0}, {2, 2, 2}, true);
    Listen(zone, lines);
    GameObject* rig = t.Create("Rig");
    GameObject* mover = MakeBall(t, "Mover", {0, 0, 0}, 0.5f);
    mover->transform()->SetParent(rig->transform(), false);
    Float(mover, true);
    t.Frame(5);
    EXPECT_TRUE(lines.empty());
    rig->transform()->SetPosition({6, 0, 0});
    t.Frame(2);  // at least one fixed step
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Zone enter Mover");
    rig->transform()->SetPosition({0, 0, 0});
    t.Frame(2);
    EXPECT_EQ(lines.back(), "Zone exit Mover");
}

// A kinematic body that stood still for a while has no speed; when it moves again its speed is
// derived from the new move (it pushes a ball in its way), and once it stops it has none again.
TEST(PlacementTracking, AKinematicBodyThatStoodStillPushesOnceItMovesAgain) {
    TestEngine t;
    GameObject* paddle = MakeBox(t, "Paddle", {0, 0, 0}, {1, 2, 2});
    Rigidbody* pushing = Float(paddle, true);
    GameObject* ball = MakeBall(t, "Ball", {1.05f, 0, 0}, 0.5f);
    Rigidbody* rolled = Float(ball);
    t.Frame(60);
    EXPECT_NEAR(rolled->velocity().magnitude(), 0.f, 1e-4f);
    float x = 0;
    for (int i = 0; i < 30; ++i) {
        x += 0.05f;
        pushing->MovePosition({x, 0, 0});
        t.Frame();
    }
    EXPECT_GT(ball->transform()->position().x, 1.05f + x * 0.9f);
    EXPECT_GT(rolled->velocity().x, 0.5f);
    // Stopped: the ball rolls on alone, the paddle stays put.
    const float rest = paddle->transform()->position().x;
    t.Frame(30);
    EXPECT_FLOAT_EQ(paddle->transform()->position().x, rest);
    EXPECT_GT(ball->transform()->position().x, rest + 1.f);
}

// A falling body writes its own placement back after every step; the colliders on its object and
// on a child still see every change made by code in between.
TEST(PlacementTracking, CollidersOfAFallingBodySeeChangesMadeBetweenSteps) {
    TestEngine t;
    GameObject* ball = MakeBall(t, "Ball", {0, 20, 0}, 0.5f);
    ball->AddComponent<Rigidbody>();
    GameObject* arm = MakeBox(t, "Arm", {3, 20, 0}, {1, 1, 1}, false, ball->transform());
    t.Frame(10);
    const float y = ball->transform()->position().y;
    ASSERT_LT(y, 20.f);
    EXPECT_NEAR(TopAt(0, 0).value_or(-1), y + 0.5f, 1e-3f);
    EXPECT_NEAR(TopAt(3, 0).value_or(-1), arm->transform()->position().y + 0.5f, 1e-3f);
    ball->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(TopAt(0, 0).value_or(-1), y + 1.f, 1e-3f);
    t.Frame(5);
    const float later = ball->transform()->position().y;
    EXPECT_LT(later, y);
    EXPECT_NEAR(TopAt(0, 0).value_or(-1), later + 1.f, 1e-3f);
    // The arm sits 3 out, twice as far and twice as big now.
    EXPECT_NEAR(TopAt(6, 0).value_or(-1), arm->transform()->position().y + 1.f, 1e-3f);
    ball->GetComponent<SphereCollider>()->radius = 1.f;
    t.Frame(1);
    EXPECT_NEAR(TopAt(0, 0).value_or(-1), ball->transform()->position().y + 2.f, 1e-3f);
}

// A kinematic body that stood still, away from anything, and then moves into a ball in one step
// (from clear of it to touching it) throws it at the speed of that move in that very step: its
// velocity is derived from its first move on.
TEST(PlacementTracking, AKinematicBodyThatStoodStillThrowsABallAtTheSpeedOfItsMove) {
    TestEngine t;
    struct Jump : Component {
        Rigidbody* rb = nullptr;
        bool due = false;
        void FixedUpdate() override {
            if (due) rb->MovePosition({2.4f, 0, 0});
            due = false;
        }
    };
    GameObject* paddle = MakeBox(t, "Paddle", {0, 0, 0}, {1, 2, 2});
    auto* jump = paddle->AddComponent<Jump>();
    jump->rb = Float(paddle, true);
    GameObject* ball = MakeBall(t, "Ball", {3.3f, 0, 0}, 0.5f);
    Rigidbody* thrown = Float(ball);
    Steps(t, 50);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 3.3f);
    jump->due = true;
    Steps(t, 1);  // the step of the move is the step of the throw
    const float speed = 2.4f / static_cast<float>(t.engine().fixedDeltaTime());
    EXPECT_NEAR(thrown->velocity().x, speed, 0.05f * speed);
    EXPECT_FLOAT_EQ(paddle->transform()->position().x, 2.4f);
}
