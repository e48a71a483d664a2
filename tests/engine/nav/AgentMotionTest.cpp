// How an agent moves: around obstacles to its stopping point, with its speed, acceleration and
// turning rate, on the real surface height, from wherever code put it, and the same way every run.
#include <cmath>
#include <vector>

#include "NavFixture.h"

namespace nav_test {
namespace {

// A floor with a wall across the middle (x = 0, z from -6 to 6).
class AgentMotion : public NavFixture {
protected:
    void SetUp() override {
        Floor();
        Obstacle({0, 1, 0}, {1, 2, 12});
        ASSERT_TRUE(nav.Rebake());
    }
    // Tests the wall's own box, without the agent radius and ignoring height. The agent's centre
    // should keep about 0.5 away from it, so a hit means a real cut through the wall and not a
    // close pass.
    static bool InWall(Vector3 p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.f; }
};

TEST_F(AgentMotion, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    for (float stopping : {0.f, 1.5f}) {
        NavWorld w;
        w.Floor();
        w.Obstacle({0, 1, 0}, {1, 2, 12});
        ASSERT_TRUE(w.nav.Rebake());
        NavMeshAgent* a = w.Agent({-5, 0, 0});
        a->stoppingDistance = stopping;
        const Vector3 target{5, 0, 0};
        ASSERT_TRUE(a->SetDestination(target));
        EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line is 10 long, while the way past a wall end at about z 6.5 comes to
        // roughly 17. Anything over 12 therefore rules out a path through the wall.
        EXPECT_GT(a->remainingDistance(), 10.f + 2.f) << "the path goes round the wall";

        bool crossed = false;
        float maxZ = 0.f;
        std::vector<float> remaining;
        int still = 0;
        ASSERT_TRUE(w.RunUntil(
            [&] {
                Vector3 p = a->transform()->position();
                crossed |= InWall(p);
                maxZ = std::max(maxZ, std::fabs(p.z));
                remaining.push_back(a->remainingDistance());
                EXPECT_NEAR(p.y, 0.f, 1e-4f);
                // Counts frames at rest in a row and starts over on any movement, so one slow
                // frame does not pass for having arrived.
                still = a->velocity().magnitude() < 1e-4f ? still + 1 : 0;
                return still >= 3;
            },
            20.0))
            << stopping;
        EXPECT_FALSE(crossed);
        EXPECT_GT(maxZ, 6.f);
        const float left = w.Flat(a->transform()->position(), target);
        EXPECT_LE(left, stopping + 0.02f) << stopping;
        // For a stopping distance of 1.5 the two bounds accept 1.4 to 1.52. For 0 this lower bound
        // is negative and cannot fail, and the upper one does the work.
        EXPECT_GE(left, stopping - 0.1f) << "brakes at the stopping distance, not at the end";
        EXPECT_LE(a->remainingDistance(), stopping + 0.02f);
        EXPECT_EQ(a->hasPath(), stopping > 0.f) << "a path walked to its very end is done";
        // What is left may never grow along the way, apart from rounding. The size check after it
        // makes sure that more than a second of walking was sampled.
        for (size_t i = 1; i < remaining.size(); ++i) EXPECT_LE(remaining[i], remaining[i - 1] + 1e-3f) << i;
        EXPECT_GT(remaining.size(), 60u);
        // It stays put.
        const Vector3 rest = a->transform()->position();
        w.te.Seconds(1.0);
        EXPECT_LT(Vector3::Distance(a->transform()->position(), rest), 1e-4f);
    }
}

TEST_F(AgentMotion, AcceleratesToItsSpeedAndTurnsAtItsAngularSpeed) {
    NavMeshAgent* a = Agent({-8, 0, -8});
    a->speed = 4.f;
    a->acceleration = 8.f;
    a->angularSpeed = 90.f;
    a->transform()->SetEulerAngles({0, 0, 0});  // facing +z
    ASSERT_TRUE(a->SetDestination({-8, 0, 8} /* straight ahead */));
    te.Seconds(0.25);
    // A quarter second at 8 gives a speed of 2. The tolerance is the gain of one frame, 8 / 60,
    // since the first frame may or may not count.
    EXPECT_NEAR(a->velocity().magnitude(), 8.f * 0.25f, 8.f / 60.f);
    float top = 0;
    // The comma expression records the highest speed and then yields false, so this runs for the
    // full second on purpose and its result is ignored. The peak must reach 4 without
    // overshooting.
    RunUntil([&] { return top = std::max(top, a->velocity().magnitude()), false; }, 1.0);
    EXPECT_NEAR(top, 4.f, 1e-3f);

    // A new destination to the side (+x): the object turns at 90 degrees per second at most.
    ASSERT_TRUE(a->SetDestination({8, 0, a->transform()->position().z}));
    float prev = a->transform()->eulerAngles().y;
    for (int i = 0; i < 30; ++i) {
        te.Frame();
        const float yaw = a->transform()->eulerAngles().y;
        // At 60 frames a second this allows 1.5 degrees per frame plus a little rounding.
        // DeltaAngle takes the shorter way round, so a wrap at 360 does not look like a jump.
        EXPECT_LE(std::fabs(Mathf::DeltaAngle(prev, yaw)), 90.f / 60.f + 1e-2f) << i;
        prev = yaw;
    }
    RunUntil([&] { return std::fabs(Mathf::DeltaAngle(a->transform()->eulerAngles().y, 90.f)) < 0.5f; }, 3.0);
    EXPECT_NEAR(Mathf::DeltaAngle(a->transform()->eulerAngles().y, 90.f), 0.f, 0.5f);

    // Without updateRotation the facing is left alone.
    a->updateRotation = false;
    // This target lies behind the agent, so it would have to turn well away from 90 if rotation
    // were still being updated.
    ASSERT_TRUE(a->SetDestination({-8, 0, -8}));
    te.Seconds(1.0);
    EXPECT_NEAR(Mathf::DeltaAngle(a->transform()->eulerAngles().y, 90.f), 0.f, 0.5f);
}

TEST_F(AgentMotion, SpeedChangesTakeEffectWhileWalking) {
    NavMeshAgent* a = Agent({-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    te.Seconds(1.5);
    EXPECT_NEAR(a->velocity().magnitude(), 3.5f, 1e-3f);
    a->speed = 1.f;
    // Slowing from 3.5 to 1 at 8 takes about 0.31 seconds, so the new speed must have been reached
    // by now.
    te.Seconds(0.5);
    EXPECT_NEAR(a->velocity().magnitude(), 1.f, 1e-3f);
}

TEST_F(AgentMotion, WithoutAutoBrakingItCoastsPastTheEndAndStaysThere) {
    NavMeshAgent* a = Agent({-8, 0, -8});
    a->autoBraking = false;
    ASSERT_TRUE(a->SetDestination({-8, 0, 0}));
    ASSERT_TRUE(RunUntilStill(a, 10.0));
    const float past = a->transform()->position().z;
    // At full speed 3.5 braking at 8 it runs on for 3.5^2 / (2 * 8) units.
    EXPECT_GT(past, 0.5f);
    // The formula gives about 0.77, and since the destination is at z 0, the agent's z is the
    // overrun itself.
    EXPECT_LT(past, 0.8f);
    EXPECT_FALSE(a->hasPath());
    te.Seconds(1.0);
    EXPECT_EQ(a->transform()->position().z, past) << "no turning back";
}

TEST_F(AgentMotion, PausedGameTimeHoldsAgents) {
    NavMeshAgent* a = Agent({-8, 0, -8});
    ASSERT_TRUE(a->SetDestination({-8, 0, 8}));
    te.Seconds(0.5);
    // Frames go on running during the next second while game time stands still, so the exact
    // comparison shows that movement follows game time.
    te.engine().SetTimeScale(0.f);
    const Vector3 at = a->transform()->position();
    te.Seconds(1.0);
    EXPECT_EQ(a->transform()->position(), at);
    te.engine().SetTimeScale(1.f);
    te.Seconds(0.5);
    EXPECT_GT(Vector3::Distance(a->transform()->position(), at), 1.f);
}

TEST_F(AgentMotion, ContinuesFromWhereCodeMovedIt) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({-5, 0, 8}));
    te.Seconds(0.5);
    // Moved by code to the other side of the wall, a little above the floor.
    a->transform()->SetPosition({5, 0.3f, -7});
    te.Frame();
    EXPECT_NEAR(a->transform()->position().y, 0.f, 1e-4f) << "put back on the surface";
    // The frame that puts the agent down also lets it walk, at most about 0.06 units at speed 3.5,
    // hence a looser bound than for the height.
    EXPECT_LT(Flat(a->transform()->position(), {5, 0, -7}), 0.2f);
    EXPECT_TRUE(a->hasPath());
    bool crossed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            crossed |= InWall(a->transform()->position());
            return !a->hasPath();
        },
        20.0));
    EXPECT_FALSE(crossed) << "the new path from the new place goes round the wall";
    EXPECT_LT(Flat(a->transform()->position(), {-5, 0, 8}), 0.02f);
}

TEST_F(AgentMotion, FollowsTheRealSurfaceUpARamp) {
    NavWorld w;
    w.Floor();
    // A platform 1 high at z 6..10 reached by a ramp along z.
    w.Box("Platform", {0, 0.5f, 8}, {6, 1, 4}, kGroundLayer);
    // A rise of 1 over a run of 4 is about 14 degrees. The box is 4.3 long where the slope needs
    // about 4.12, so it overlaps slightly at both ends, and the minus sign below lifts its +z end.
    const float angle = std::atan2(1.f, 4.f) * Mathf::Rad2Deg;
    GameObject* ramp = w.Box("Ramp", {0, 0.5f - 0.1f, 4}, {3, 0.2f, 4.3f}, kGroundLayer, {-angle, 0, 0});
    ASSERT_TRUE(w.nav.Rebake());
    NavMeshAgent* a = w.Agent({0, 0, -4});
    ASSERT_TRUE(a->SetDestination({0, 1, 8}));
    const Transform* t = ramp->transform();
    const Vector3 p0 = t->TransformPoint({0, 0.1f, 0});
    const Vector3 n = t->up();
    int onRamp = 0;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            const Vector3 p = a->transform()->position();
            // Stays clear of the ramp's foot near z 2 and the platform's edge at z 6, where
            // another surface than the ramp's plane may be the one underfoot.
            if (p.z > 2.5f && p.z < 5.5f) {
                ++onRamp;
                // Solves the plane through p0 with normal n for y at the agent's x and z, which
                // gives the true height of the ramp's top face to compare with.
                const float plane = p0.y - (n.x * (p.x - p0.x) + n.z * (p.z - p0.z)) / n.y;
                EXPECT_NEAR(p.y, plane, 1e-3f) << p.z;
            }
            return !a->hasPath();
        },
        15.0));
    // Guards the height check above, which would pass without testing anything if the agent never
    // came up the ramp. About 50 frames are expected at full speed.
    EXPECT_GT(onRamp, 10);
    EXPECT_NEAR(a->transform()->position().y, 1.f, 1e-4f);
}

// Two engines fed the same scene produce the same motion bit for bit.
TEST(AgentDeterminism, SameSetupSameTrajectory) {
    // Builds everything from nothing on each call, so the two runs share no state and any
    // difference comes from the engine itself.
    auto run = [] {
        NavWorld w;
        w.Floor();
        w.Obstacle({0, 1, 0}, {1, 2, 12});
        w.Obstacle({4, 1, 4}, {2, 2, 2});
        EXPECT_TRUE(w.nav.Rebake());
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) agents.push_back(w.Agent({-6.f + static_cast<float>(i % 3), 0, -6.f + 2.f * i}));
        std::vector<float> trace;
        for (int frame = 0; frame < 240; ++frame) {
            // Every second all six agents get new targets, at z 7, 5, 3 and 1 in turn, so
            // replanning while walking and agents crossing one another are part of the trace.
            // Whether a request succeeds is not checked; it only has to turn out the same.
            if (frame % 60 == 0)
                for (size_t i = 0; i < agents.size(); ++i)
                    agents[i]->SetDestination({6.f - static_cast<float>(i), 0, 7.f - 2.f * static_cast<float>(frame / 60)});
            w.te.Frame();
            for (NavMeshAgent* a : agents) {
                const Vector3 p = a->transform()->position();
                trace.insert(trace.end(), {p.x, p.y, p.z});
            }
        }
        return trace;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compares the floats without tolerance: 240 frames of six agents with three coordinates each,
    // 4320 values in all.
    EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace nav_test
