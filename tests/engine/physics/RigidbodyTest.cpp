/*
 * Runs rigid bodies through real fixed steps in small scenes and compares placements, velocities,
 * sleep state and contact callbacks with values worked out by hand. Every test builds its own
 * engine, directly or inside a Probe, adds objects through the fixture's builders, then alternates
 * changes with steps. A push shows in the velocity only once a step has run, so results are read
 * after Steps or Seconds. Raycasts are also checked straight after a transform changes, with no
 * step between. Exact comparisons are kept for values that must not drift at all, tolerances for
 * those the simulation integrates.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;
using Lines = std::vector<std::string>;

namespace {
// The expected values are worked out with this step, while Steps runs the engine's own
// fixedDeltaTime. The two must be equal, or the hand-computed velocities and distances no longer
// match.
constexpr float kStep = 0.02f;

// The tolerance holds for each axis by itself, not for the distance between the points. A failure
// is reported at a line in here, so it tells the axis but not the calling check.
void ExpectNear(Vector3 got, Vector3 want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// A weightless ball of mass 2 and radius 0.5 in empty space.
struct Probe {
    // Must stay the first member: the initializers below use it in declaration order, and it is
    // destroyed after them.
    TestEngine t;
    GameObject* ball = MakeBall(t, "Ball", {0, 0, 0});
    Rigidbody* rb = Float(ball);
    Probe() {
        // A mass other than 1 makes the force modes that divide by mass give other results than
        // those that do not.
        rb->mass = 2.f;
        // No damping and a high spin limit, so the torque cases read back the full spin they ask
        // for, up to 5 rad/s.
        rb->angularDrag = 0.f;
        rb->maxAngularVelocity = 1000.f;
    }
};
}  // namespace

TEST(Rigidbody, ASphereFallsAndRestsOnABox) {
    TestEngine t;
    Lines log;
    GameObject* ground = MakeBox(t, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = MakeBall(t, "Ball", {0, 5, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    // Both sides listen, so the log below also fixes the order of the two callbacks for one touch:
    // the ground's first, then the ball's.
    Listen(ground, log);
    Listen(ball, log);
    struct Impact : Component {
        Collision seen;
        int count = 0;
        // Keeps a copy, since the fields are read long after the callback returned. A later hit
        // would overwrite it, so the count of 1 checked below also proves that the copy is from
        // the first impact.
        void OnCollisionEnter(const Collision& c) override { seen = c, ++count; }
    };
    auto* impact = ball->AddComponent<Impact>();

    t.Seconds(0.5);
    EXPECT_LT(ball->transform()->position().y, 5.f - 1.f);  // falling: about 1.2 units in 0.5 s
    EXPECT_LT(rb->velocity().y, -4.f);
    t.Seconds(3.0);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 0.05f);
    EXPECT_EQ(log, (Lines{"Ground hit Ball", "Ball hit Ground"}));  // once, however long it rests
    EXPECT_EQ(impact->count, 1);
    EXPECT_EQ(impact->seen.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(impact->seen.gameObject, ground);
    EXPECT_EQ(impact->seen.rigidbody, nullptr);
    EXPECT_NEAR(impact->seen.normal.y, 1.f, 1e-3f);          // from the ground towards the ball
    EXPECT_GT(impact->seen.relativeVelocity.y, 8.f);         // the ground approaches at ~9.9
    EXPECT_NEAR(impact->seen.point.y, 0.f, 0.15f);  // within the first step's penetration
}

TEST(Rigidbody, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity change of a push of 10 on mass 2 in one step of 0.02 s
    };
    // In numbers: 0.1, 0.2, 5 and 10. The first two modes act over the step's time and the last
    // two at once; Force and Impulse are divided by the mass of 2.
    const Case cases[] = {
        {ForceMode::Force, 10.f / 2.f * kStep},
        {ForceMode::Acceleration, 10.f * kStep},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Probe p;
        // A starting speed on another axis shows that the push is added to the velocity and does
        // not replace it.
        p.rb->SetVelocity({0, 1, 0});
        p.rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(p.rb->velocity(), (Vector3{0, 1, 0}));  // nothing moves before the step
        Steps(p.t, 1);
        ExpectNear(p.rb->velocity(), {c.expected, 1, 0}, 1e-4f);
        Steps(p.t, 1);  // forces last one step only
        // A force that stayed on would double the change here, for example 0.2 instead of 0.1 for
        // ForceMode::Force.
        ExpectNear(p.rb->velocity(), {c.expected, 1, 0}, 1e-4f);
    }
}

TEST(Rigidbody, TorqueModesAndFrozenRotation) {
    // A solid ball of mass 2, radius 0.5: inertia 2/5 m r^2 = 0.2.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // In numbers: 0.1, 0.02, 5 and 1 rad/s. Inertia takes the place that mass has for forces, 0.4
    // * 2 * 0.25 = 0.2.
    const Case cases[] = {
        {ForceMode::Force, 1.f / 0.2f * kStep},
        {ForceMode::Acceleration, 1.f * kStep},
        {ForceMode::Impulse, 1.f / 0.2f},
        {ForceMode::VelocityChange, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Probe p;
        p.rb->AddTorque({0, 1, 0}, c.mode);
        Steps(p.t, 1);
        ExpectNear(p.rb->angularVelocity(), {0, c.expected, 0}, 1e-3f);
    }
    Probe frozen;
    frozen.rb->constraints = RigidbodyConstraints::FreezeRotation;
    frozen.rb->AddTorque({3, 1, 2}, ForceMode::VelocityChange);
    Steps(frozen.t, 5);
    // Compared exactly: a frozen rotation may not pick up even a tiny spin over the five steps.
    EXPECT_EQ(frozen.rb->angularVelocity(), Vector3{});
    EXPECT_EQ(frozen.ball->transform()->rotation(), Quaternion::identity());
}

TEST(Rigidbody, ExplosionPushesAwayAndFallsOffWithDistance) {
    {
        Probe p;
        // No step runs between this move and the explosion, so the push has to be worked out from
        // the new place.
        p.ball->transform()->SetPosition({2, 0, 0});
        p.rb->mass = 1.f;
        // The ball is 2 away in a radius of 4, so 1 - 2/4 = 0.5 of the impulse of 10 arrives,
        // which is a speed of 5 at mass 1.
        p.rb->AddExplosionForce(10.f, {0, 0, 0}, 4.f, 0.f, ForceMode::Impulse);
        Steps(p.t, 1);
        ExpectNear(p.rb->velocity(), {5, 0, 0}, 1e-4f);  // half way out: half the force
    }
    {
        // The upwards modifier lowers the apparent centre: the push tilts up by 45 degrees here.
        Probe p;
        p.ball->transform()->SetPosition({2, 0, 0});
        p.rb->mass = 1.f;
        // A radius of 0 means no falloff, so the full 10 arrives. The centre drops by 2 to (0, -2,
        // 0), the direction to the ball becomes (2, 2, 0), and x and y each get about 7.07.
        p.rb->AddExplosionForce(10.f, {0, 0, 0}, 0.f, 2.f, ForceMode::VelocityChange);
        Steps(p.t, 1);
        Vector3 v = p.rb->velocity();
        EXPECT_NEAR(v.magnitude(), 10.f, 1e-3f);
        EXPECT_NEAR(v.x, v.y, 1e-3f);
        EXPECT_GT(v.y, 0.f);
    }
    {
        Probe p;
        p.ball->transform()->SetPosition({0, 0, -5});
        p.rb->AddExplosionForce(100.f, {0, 0, 0}, 4.f, 0.f, ForceMode::Impulse);  // out of range
        Steps(p.t, 1);
        EXPECT_EQ(p.rb->velocity(), Vector3{});
    }
}

TEST(Rigidbody, KinematicBodiesIgnoreForcesAndGravityButPushOthers) {
    TestEngine t;
    GameObject* ground = MakeBox(t, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    (void)ground;
    GameObject* paddle = MakeBox(t, "Paddle", {-3, 0.5f, 0}, {0.5f, 1, 2});
    auto* prb = paddle->AddComponent<Rigidbody>();
    // Gravity is left on here, unlike with Float, so the unchanged height below shows that a
    // kinematic body ignores it.
    prb->isKinematic = true;
    GameObject* ball = MakeBall(t, "Ball", {0, 0.5f, 0});
    auto* brb = ball->AddComponent<Rigidbody>();
    t.Seconds(0.5);
    prb->AddForce({1000, 0, 0}, ForceMode::VelocityChange);
    Steps(t, 10);
    ExpectNear(paddle->transform()->position(), {-3, 0.5f, 0}, 1e-5f);
    for (int i = 0; i < 60; ++i) {
        // The target is built from the transform, so each move needs its own step to be written
        // back before the next. Sixty moves of 0.1 lead from -3 to 3, at 0.1 / 0.02 = 5 units per
        // second.
        prb->MovePosition(paddle->transform()->position() + Vector3{0.1f, 0, 0});
        Steps(t, 1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 3.f, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 3.2f);  // swept ahead of the paddle
    EXPECT_GT(brb->velocity().x, 0.f);
}

TEST(Rigidbody, KinematicFlagSetEveryFrameAndToggled) {
    TestEngine t;
    GameObject* ball = MakeBall(t, "Ball", {0, 10, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    for (int i = 0; i < 20; ++i) {
        rb->isKinematic = true;  // as a controller does each frame
        Steps(t, 1);
    }
    EXPECT_EQ(ball->transform()->position().y, 10.f);
    rb->isKinematic = false;
    Steps(t, 25);  // half a second of falling from rest
    // The fall is 0.5 * 9.81 * 0.25 = 1.23; the tolerance leaves room for stepwise integration,
    // which gives 1.275 if velocity is updated before position. Speed gathered during the 20
    // kinematic steps would add nearly 2 units and fail.
    EXPECT_NEAR(ball->transform()->position().y, 10.f - 0.5f * 9.81f * 0.25f, 0.1f);
    rb->isKinematic = true;
    const float held = ball->transform()->position().y;
    Steps(t, 10);
    // The body was falling at about 4.9 units per second when it was made kinematic; none of that
    // speed may carry it on.
    EXPECT_EQ(ball->transform()->position().y, held);
}

TEST(Rigidbody, ConstraintsGravityAndDrag) {
    {
        Probe p;
        p.rb->useGravity = true;
        p.rb->constraints = RigidbodyConstraints::FreezePositionY;
        p.rb->SetVelocity({1, 5, 0});
        Steps(p.t, 10);
        // Ten steps at speed 1 give x = 10 * 0.02 = 0.2, while the frozen axis loses both its
        // starting speed of 5 and the pull of gravity.
        ExpectNear(p.ball->transform()->position(), {0.2f, 0, 0}, 1e-4f);
        EXPECT_EQ(p.rb->velocity().y, 0.f);
    }
    {
        Probe p;  // no gravity: drifts at constant speed
        p.rb->SetVelocity({0, 0, 3});
        Steps(p.t, 50);
        ExpectNear(p.ball->transform()->position(), {0, 0, 3}, 1e-3f);
    }
    {
        Probe p;
        p.rb->drag = 1.f;
        p.rb->SetVelocity({10, 0, 0});
        Steps(p.t, 1);
        // One step leaves 10 * (1 - 0.02) = 9.8. The tolerance is tight enough to tell this linear
        // drag from an exponential one, which would leave 9.802.
        EXPECT_NEAR(p.rb->velocity().x, 10.f * (1.f - 1.f * kStep), 1e-3f);
    }
    {
        Probe p;
        Physics::SetGravity({0, 0, -2});
        p.rb->useGravity = true;
        Steps(p.t, 50);
        // Fifty steps make one second, so the speed equals the gravity set above; the mass of 2
        // plays no part.
        EXPECT_NEAR(p.rb->velocity().z, -2.f, 1e-3f);
    }
}

TEST(Rigidbody, MovingADynamicBodyByCodeTeleportsIt) {
    Probe p;
    p.rb->SetVelocity({1, 0, 0});
    Steps(p.t, 5);
    p.ball->transform()->SetPosition({10, 10, 10});
    Steps(p.t, 1);
    // The velocity survives the teleport: one step at speed 1 adds 0.02 to the new x. The same
    // holds for SetPosition below, where -1 becomes -0.98.
    ExpectNear(p.ball->transform()->position(), {10.02f, 10, 10}, 1e-4f);
    p.rb->SetPosition({-1, 0, 0});
    p.rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    Steps(p.t, 1);
    ExpectNear(p.rb->position(), {-0.98f, 0, 0}, 1e-4f);
    EXPECT_NEAR(p.rb->rotation().eulerAngles().y, 90.f, 1e-2f);
}

TEST(Rigidbody, SleepAndWakeUp) {
    TestEngine t;
    MakeBox(t, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = MakeBall(t, "Ball", {0, 0.5f, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    EXPECT_FALSE(rb->IsSleeping());
    t.Seconds(3.0);  // at rest long enough to fall asleep
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(t, 1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(ball->transform()->position().z, 0.f);
    rb->Sleep();
    // Sleep takes effect at once, without a step, and drops the speed the push had given.
    EXPECT_TRUE(rb->IsSleeping());
    Steps(t, 1);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vector3{});
    const float z = ball->transform()->position().z;
    Steps(t, 5);
    EXPECT_EQ(ball->transform()->position().z, z);
    rb->WakeUp();
    Steps(t, 1);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST(Rigidbody, RemovingTheBodyLeavesItsCollidersStatic) {
    TestEngine t;
    GameObject* crate = MakeBox(t, "Crate", {0, 5, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(t, 10);
    EXPECT_LT(crate->transform()->position().y, 5.f);
    Destroy(rb);
    Steps(t, 1);  // the body goes at the end of this frame
    // Read only after the step in which the body goes, because it can still fall during that step.
    const float y = crate->transform()->position().y;
    Steps(t, 10);
    EXPECT_EQ(crate->transform()->position().y, y);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-4f);
}

TEST(Rigidbody, ABodyOfSeveralCollidersFallsAsOne) {
    TestEngine t;
    MakeBox(t, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = t.Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    auto* box = cart->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};  // the box sits on the object's origin
    GameObject* wheel = MakeBall(t, "Wheel", {2, 3.5f, 0});
    // SetParent without a second argument keeps the world placement, so the wheel stays 2 across
    // and 0.5 up from the cart. Its lowest point is then level with the box's, and the cart lands
    // flat.
    wheel->transform()->SetParent(cart->transform());
    // Added last, so the body has to take in colliders that already exist, on its own object and
    // on a child.
    auto* rb = cart->AddComponent<Rigidbody>();
    t.Seconds(3.0);
    EXPECT_NEAR(cart->transform()->position().y, 0.f, 0.03f);
    EXPECT_NEAR(Quaternion::Angle(cart->transform()->rotation(), Quaternion::identity()), 0.f, 1.f);
    ExpectNear(wheel->transform()->position(), cart->transform()->position() + Vector3{2, 0.5f, 0}, 0.03f);
    auto hit = Physics::Raycast({2, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), wheel);
    EXPECT_EQ(hit->rigidbody, rb);
}

TEST(Rigidbody, IgnoredLayersPassThroughEachOther) {
    TestEngine t;
    const int dead = DeadEnemyLayer();
    Physics::IgnoreLayerCollision(dead, 0);
    // Asked with the layers the other way round, since the setting holds for the pair and not for
    // an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, dead));
    MakeBox(t, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* corpse = MakeBall(t, "Corpse", {0, 2, 0});
    corpse->layer = dead;
    corpse->AddComponent<Rigidbody>();
    // The control: it stays on the default layer and must still land, which shows that only the
    // chosen pair is ignored.
    GameObject* living = MakeBall(t, "Living", {3, 2, 0});
    living->AddComponent<Rigidbody>();
    t.Seconds(1.5);
    EXPECT_LT(corpse->transform()->position().y, -2.f);
    EXPECT_NEAR(living->transform()->position().y, 0.5f, 0.03f);
}

TEST(Rigidbody, AColliderParentedUnderABodyMovesWithIt) {
    TestEngine t;
    GameObject* carrier = t.Create("Carrier");
    auto* rb = Float(carrier);
    GameObject* crate = MakeBox(t, "Crate", {0, 0, 0}, {1, 1, 1});
    Steps(t, 1);
    // Before parenting, the crate is a static collider with no body. The same kind of ray must
    // name the carrier's body afterwards.
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, Vector3::down())->rigidbody, nullptr);
    crate->transform()->SetParent(carrier->transform());
    rb->SetVelocity({5, 0, 0});
    Steps(t, 10);
    EXPECT_NEAR(crate->transform()->position().x, 1.f, 1e-3f);
    auto hit = Physics::Raycast({1, 5, 0}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, rb);
}

TEST(Rigidbody, ChildCollidersKeepTheirPlaceOnTheBody) {
    // A kinematic cart of two child boxes. A child moved along the cart, and the cart moved under
    // a child that keeps its place in the world, both move that child's part of the cart's shape.
    TestEngine t;
    GameObject* cart = t.Create("Cart");
    Float(cart, true);
    GameObject* left = MakeBox(t, "Left", {-1, 0, 0}, {1, 1, 1}, false, cart->transform());
    GameObject* right = MakeBox(t, "Right", {1, 0, 0}, {1, 1, 1}, false, cart->transform());
    // Names the object whose top a ray down at x meets, or null when nothing is there.
    auto hitAt = [](float x) -> GameObject* {
        auto hit = Physics::Raycast({x, 5, 0}, Vector3::down());
        return hit ? hit->collider->gameObject() : nullptr;
    };
    Steps(t, 1);
    EXPECT_EQ(hitAt(-1), left);
    EXPECT_EQ(hitAt(1), right);

    right->transform()->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(hitAt(3), right);
    // The old place must be empty at once, so the child's part was moved and not added a second
    // time.
    EXPECT_EQ(hitAt(1), nullptr);
    Steps(t, 1);
    EXPECT_EQ(hitAt(3), right);

    // The cart moves 2 along x while the right box moves back by as much: it stays at x = 3.
    cart->transform()->SetPosition({2, 0, 0});
    right->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(hitAt(3), right);
    // x = 5 is where the right box would be if only the cart's move were seen, 2 + 3. With both
    // changes it is at 2 + 1 = 3.
    EXPECT_EQ(hitAt(5), nullptr);
    EXPECT_EQ(hitAt(1), left);
    EXPECT_EQ(hitAt(-1), nullptr);
    Steps(t, 2);
    EXPECT_EQ(hitAt(3), right);
    EXPECT_EQ(hitAt(5), nullptr);
}

// Several touches at once: each pair that starts touching is told once, while the others that
// keep touching are not told again; a pair that parts and touches again is told again.
TEST(Rigidbody, EachNewTouchAmongManyIsToldOnce) {
    TestEngine t;
    Lines log;
    MakeBox(t, "Ground", {0, -0.5f, 0}, {30, 1, 30});
    std::vector<GameObject*> balls;
    // The gaps below the balls are 0.1, 1.5 and 4.5, so they land after roughly 0.14, 0.55 and
    // 0.96 s. That fixes the order of the log, and the spacing of 3 keeps the balls from touching
    // each other.
    const float heights[] = {0.6f, 2.f, 5.f};
    for (int i = 0; i < 3; ++i) {
        GameObject* ball = MakeBall(t, "Ball" + std::to_string(i), {static_cast<float>(i) * 3.f, heights[i], 0});
        ball->AddComponent<Rigidbody>();
        // Only the balls listen, so each touch with the ground writes one line and not two.
        Listen(ball, log);
        balls.push_back(ball);
    }
    t.Seconds(3.0);
    EXPECT_EQ(log, (Lines{"Ball0 hit Ground", "Ball1 hit Ground", "Ball2 hit Ground"}));  // by the time they land
    log.clear();
    // The middle one is lifted and dropped again; the others rest on.
    balls[1]->GetComponent<Rigidbody>()->SetPosition({3, 3, 0});
    // The lifted ball may have fallen asleep by now, so the move must also set it falling again,
    // or no new hit would be logged.
    t.Seconds(3.0);
    EXPECT_EQ(log, (Lines{"Ball1 hit Ground"}));
}
