// What game code does to agents: disable them, stop and resume them, warp them, give them new
// destinations (also every frame), send them off the mesh, and ask for paths.
#include <cmath>

#include "NavFixture.h"
#include "engine/nav/NavMesh.h"

namespace nav_test {
namespace {

class AgentControl : public NavFixture {
protected:
    void SetUp() override {
        Floor();
        Obstacle({0, 1, 0}, {1, 2, 12});
        // The bake comes after both boxes because it reads the colliders present at that moment. A
        // fatal failure here keeps the test body from running without a mesh.
        ASSERT_TRUE(nav.Rebake());
    }
};

TEST(AgentDisable, ADisabledAgentOrInactiveObjectStaysAndForgetsItsDestination) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing.
        void (*off)(NavMeshAgent*);
        void (*on)(NavMeshAgent*);
    };
    const Case cases[] = {
        {"agent disabled", [](NavMeshAgent* a) { a->SetEnabled(false); }, [](NavMeshAgent* a) { a->SetEnabled(true); }},
        {"object inactive", [](NavMeshAgent* a) { a->gameObject()->SetActive(false); },
         [](NavMeshAgent* a) { a->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        NavWorld w;
        w.Floor();
        ASSERT_TRUE(w.nav.Rebake());
        NavMeshAgent* a = w.Agent({-5, 0, -5});
        ASSERT_TRUE(a->SetDestination({5, 0, 5}));
        w.te.Seconds(0.5);
        c.off(a);
        // Taken after the switch-off with no frame in between, so the exact comparison two seconds
        // later catches even a last bit of coasting.
        const Vector3 at = a->transform()->position();
        w.te.Seconds(2.0);
        EXPECT_EQ(a->transform()->position(), at) << c.name;
        EXPECT_FALSE(a->hasPath()) << c.name;
        EXPECT_EQ(a->velocity(), Vector3{}) << c.name;
        EXPECT_FALSE(a->isOnNavMesh()) << c.name;
        {
            LogCapture log;
            EXPECT_FALSE(a->SetDestination({5, 0, 5})) << c.name;
            NavMeshPath path;
            EXPECT_FALSE(a->CalculatePath({5, 0, 5}, path)) << c.name;
            EXPECT_FALSE(a->Warp({0, 0, 5})) << c.name;
            // Contains needs just one matching line, so this shows that a refusal is explained,
            // not that each of the three calls writes its own line.
            EXPECT_TRUE(log.Contains("not active")) << c.name;
        }
        EXPECT_TRUE(w.nav.agents().empty()) << c.name;

        // Moved by code while off, then back on: on the mesh where it now stands, with no
        // destination, not moving.
        a->transform()->SetPosition({3, 0.4f, -6});
        // No frame runs between this call and the checks below, so switching on must itself put
        // the agent on the mesh: from height 0.4 down to 0, with x and z kept.
        c.on(a);
        EXPECT_TRUE(a->isOnNavMesh()) << c.name;
        EXPECT_FALSE(a->hasPath()) << c.name;
        const Vector3 placed{3, 0, -6};
        EXPECT_LT(Vector3::Distance(a->transform()->position(), placed), 1e-4f) << c.name;
        w.te.Seconds(1.0);
        EXPECT_LT(Vector3::Distance(a->transform()->position(), placed), 1e-4f) << c.name;
        // Proves the agent is usable again and not just placed. From (3, -6) to (5, 5) is about
        // 11.2 units with no wall between, so 10 seconds leave ample room.
        ASSERT_TRUE(a->SetDestination({5, 0, 5})) << c.name;
        EXPECT_TRUE(w.RunUntil([&] { return !a->hasPath(); }, 10.0)) << c.name;
    }
}

TEST_F(AgentControl, IsStoppedBrakesHoldsThePathAndResumes) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    te.Seconds(1.0);
    a->isStopped = true;
    // It brakes at its acceleration rather than halting in one frame.
    te.Frame();
    EXPECT_GT(a->velocity().magnitude(), 0.f);
    // Long enough to come to rest: from 3.5 units a second, braking at 8 takes about 0.44 seconds.
    // Position and distance are recorded after that, so the two-second hold compares a standing
    // agent with itself.
    te.Seconds(0.5);
    const Vector3 held = a->transform()->position();
    const float remaining = a->remainingDistance();
    te.Seconds(2.0);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), held), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), remaining, 1e-3f);

    a->isStopped = false;
    te.Seconds(0.5);
    // Half a second from rest covers nearly one unit (about 0.77 while accelerating, 0.22 at full
    // speed), so a drop of more than 0.5 shows that it walks on along the kept path without a new
    // request.
    EXPECT_LT(a->remainingDistance(), remaining - 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !a->hasPath(); }, 20.0));
    EXPECT_LT(Flat(a->transform()->position(), {5, 0, 0}), 0.02f);
}

TEST_F(AgentControl, WarpPlacesOnTheMeshAndDropsThePath) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({-5, 0, 8}));
    te.Seconds(0.5);
    // The target lies 0.8 above the floor, so the warp has to bring the height down to 0 as well
    // as move the agent. The path and velocity are checked before any frame runs, so the call
    // itself must clear them.
    ASSERT_TRUE(a->Warp({6, 0.8f, -6}));
    EXPECT_NEAR(a->transform()->position().x, 6.f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().z, -6.f, 1e-3f);
    EXPECT_NEAR(a->transform()->position().y, 0.f, 1e-4f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vector3{});
    te.Seconds(1.0);
    // Had the old destination at z 8 survived, the agent would have walked off during this second.
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, -6}), 1e-3f) << "stays where it was warped";

    // Too far from any polygon: refused, nothing changes.
    ASSERT_TRUE(a->SetDestination({6, 0, 6}));
    const Vector3 at = a->transform()->position();
    // The nearest corner of the mesh is around (9.5, 9.5), some 43 units away. The path requested
    // just above must outlive the refusal, and the run below shows that it is still walked to its
    // end.
    EXPECT_FALSE(a->Warp({40, 0, 40}));
    EXPECT_EQ(a->transform()->position(), at);
    EXPECT_TRUE(a->hasPath());
    ASSERT_TRUE(RunUntil([&] { return !a->hasPath(); }, 10.0));
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 6}), 0.02f);
}

TEST_F(AgentControl, ReTargetingWhileWalkingGoesToTheLatestDestination) {
    NavMeshAgent* a = Agent({-5, 0, -8});
    ASSERT_TRUE(a->SetDestination({-5, 0, 8}));
    te.Seconds(1.0);
    // Sent while the agent is still heading for (-5, 8): after one second it has covered less than
    // 3 of the 16 units. The new destination must be reported at once, before the next frame.
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_NEAR(a->destination().x, 5.f, 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !a->hasPath(); }, 20.0));
    EXPECT_LT(Flat(a->transform()->position(), {5, 0, 8}), 0.02f);
}

TEST_F(AgentControl, ChasingATargetSetEveryFrameCatchesIt) {
    // The target walks down the far side of the wall; the chaser sets its destination every frame
    // and re-checks the path once a second, as the game's monsters do.
    NavMeshAgent* chaser = Agent({-6, 0, -6});
    // The agent brakes one unit short of the target, and the catch test below allows 1.05, which
    // leaves 0.05 for braking error and for the target's own movement.
    chaser->stoppingDistance = 1.f;
    Vector3 target{6, 0, 8};
    double timer = 0;
    bool caught = RunUntil(
        [&] {
            // One unit a second at 60 frames a second, held at z -8 by the max. The way from z 8
            // takes 16 seconds, so within the 30 seconds the target may also come to a standstill.
            target.z = std::max(-8.f, target.z - 1.f / 60.f);
            EXPECT_TRUE(chaser->SetDestination(target));
            timer += testing_support::TestEngine::kFrame;
            if (timer >= 1.0) {
                timer = 0;
                NavMeshPath path;
                // The query runs in the middle of the chase, so it also has to leave the chaser's
                // own path alone for the catch to succeed.
                EXPECT_TRUE(chaser->CalculatePath(target, path));
                EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
            }
            return Flat(chaser->transform()->position(), target) <= 1.05f;
        },
        30.0);
    EXPECT_TRUE(caught);
}

// Each expected point follows from the level's edges moved by the agent radius. The wall's face at
// x -0.5 becomes -1, which is nearer to x -0.2 than the far side at 1; the floor's edge at -10
// becomes -9.5, and the one at z 10 becomes 9.5.
TEST(AgentOffMesh, ADestinationOffTheMeshLeadsToTheNearestReachablePoint) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 expected;  // where the agent ends, flat
        NavMeshPathStatus status;
    };
    // Floor -10..10, wall x -0.5..0.5 z -6..6, agent radius 0.5, island 4..8 x 12..16 (on its own).
    const Case cases[] = {
        {"inside the wall", {-0.2f, 0, 2}, {-1.f, 0, 2}, NavMeshPathStatus::PathComplete},
        {"past the floor edge", {-15, 0, 3}, {-9.5f, 0, 3}, NavMeshPathStatus::PathComplete},
        {"high above the floor", {-4, 6, -3}, {-4, 0, -3}, NavMeshPathStatus::PathComplete},
        {"on an island out of reach", {6, 0, 14}, {6, 0, 9.5f}, NavMeshPathStatus::PathPartial},
    };
    for (const Case& c : cases) {
        NavWorld w;
        w.Floor();
        w.Obstacle({0, 1, 0}, {1, 2, 12});
        // Its top is at y 0, level with the floor, so it is the gap from z 10 to 12 that cuts it
        // off and makes the path partial.
        w.Box("Island", {6, -0.5f, 14}, {4, 1, 4}, kGroundLayer);
        ASSERT_TRUE(w.nav.Rebake());
        NavMeshAgent* a = w.Agent({-5, 0, -5});
        ASSERT_TRUE(a->SetDestination(c.target)) << c.name;
        // Read before any frame runs: the status must be settled by the request itself, not found
        // out on the way.
        EXPECT_EQ(a->pathStatus(), c.status) << c.name;
        ASSERT_TRUE(w.RunUntil([&] { return !a->hasPath(); }, 20.0)) << c.name;
        const Vector3 p = a->transform()->position();
        // Mesh edges are only as exact as the cells they are built from, hence a tolerance of two
        // cells rather than a fixed length.
        EXPECT_LT(NavWorld::Flat(p, c.expected), 2 * w.nav.settings.cellSize) << c.name << " ended at " << p.x << "," << p.z;
        EXPECT_NEAR(p.y, 0.f, 1e-4f) << c.name;
    }
}

TEST_F(AgentControl, AnAgentFarFromTheMeshIsReportedOnceAndWaits) {
    // Created before the agent so that a line written while the agent is being added is counted
    // too.
    LogCapture log;
    NavMeshAgent* a = Agent({40, 0, 40});
    te.Seconds(1.0);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(log.Count("not close enough"), 1);
    // The agent is left exactly where code put it and is not pulled towards the mesh.
    EXPECT_EQ(a->transform()->position(), (Vector3{40, 0, 40}));
    EXPECT_FALSE(a->SetDestination({0, 0, 5}));
    EXPECT_FALSE(a->SetDestination({0, 0, 5}));
    EXPECT_EQ(log.Count("SetDestination"), 1) << "reported once, not every frame";
    // Carried back by code: on the mesh from there.
    a->transform()->SetPosition({-6, 0, 6});
    // Nothing is called on the agent after the move, so it has to notice its new place by itself
    // during the frame.
    te.Frame();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({-6, 0, -6}));
}

// A path kept from query to query, made with room for the longest result, gives the same corners
// and status as a fresh path each time, long or short, and never moves its corners to new room.
TEST_F(AgentControl, KeptPathWithRoomGivesWhatAFreshPathGivesAndKeepsItsRoom) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    NavMeshPath kept = NavMeshPath::WithRoom();
    EXPECT_TRUE(kept.corners.empty());
    EXPECT_EQ(kept.status, NavMeshPathStatus::PathInvalid);
    ASSERT_GE(kept.corners.capacity(), static_cast<size_t>(NavMeshPath::kMaxCorners));
    const Vector3* room = kept.corners.data();
    // Long and short results alternate: (5, 0, 0) needs the way round the wall, while the other
    // two targets lie on the agent's side. Corners left over from a longer answer would show up in
    // the next shorter one.
    for (Vector3 target : {Vector3{5, 0, 0}, Vector3{-5, 0, 3}, Vector3{5, 0, 0}, Vector3{-4, 0, -2}}) {
        NavMeshPath fresh;
        const bool found = a->CalculatePath(target, fresh);
        EXPECT_EQ(a->CalculatePath(target, kept), found);
        EXPECT_EQ(kept.corners, fresh.corners);
        EXPECT_EQ(kept.status, fresh.status);
        // An unchanged data pointer means that the vector was neither reallocated nor swapped for
        // another, which would cost an allocation per query.
        EXPECT_EQ(kept.corners.data(), room);
    }
}

TEST_F(AgentControl, DestinationFarFromAnyPolygonIsRefusedAndThePathKept) {
    NavMeshAgent* a = Agent({-5, 0, -5});
    ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
    // Compare the target 5 units past the floor edge in the off-mesh cases, which is accepted and
    // moved to the edge. Here nothing is near enough, so the call fails and the earlier
    // destination at z 5 stays.
    EXPECT_FALSE(a->SetDestination({500, 0, 500}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().z, 5.f, 1e-3f);
}

TEST_F(AgentControl, CalculatePathGivesCornersWithoutChangingTheAgentsPath) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({-5, 0, 8}));
    const float before = a->remainingDistance();
    NavMeshPath path;
    ASSERT_TRUE(a->CalculatePath({5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u) << "start, round the wall end, goal";
    EXPECT_LT(Flat(path.corners.front(), {-5, 0, 0}), 1e-3f);
    EXPECT_LT(Flat(path.corners.back(), {5, 0, 0}), 1e-3f);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0.f, 1e-4f);
    bool aroundEnd = false;
    // The wall ends at z 6 and -6, so a path that truly goes round must have a corner at least
    // that far out. The straight line would be 10 long; this one is about 17.
    for (const Vector3& c : path.corners) aroundEnd |= std::fabs(c.z) >= 6.f;
    EXPECT_TRUE(aroundEnd);
    EXPECT_GT(path.length(), 10.f);
    EXPECT_NEAR(a->remainingDistance(), before, 1e-4f);
    EXPECT_NEAR(a->destination().z, 8.f, 1e-3f);

    // The agent's own path as corners.
    NavMeshPath own = a->path();
    EXPECT_EQ(own.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(own.length(), a->remainingDistance(), 1e-3f);

    // Out of reach: a partial path still counts as found; the static query agrees.
    Box("Island", {6, -0.5f, 14}, {4, 1, 4}, kGroundLayer);
    // The island counts only once the mesh is baked again. The agent still has its path to z 8 at
    // this point, and the query must work from the new mesh.
    ASSERT_TRUE(nav.Rebake());
    ASSERT_TRUE(a->CalculatePath({6, 0, 14}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    NavMeshPath fromFacade;
    ASSERT_TRUE(NavMesh::CalculatePath(a->transform()->position(), {6, 0, 14}, fromFacade));
    EXPECT_EQ(fromFacade.corners, path.corners);
    // The same path object still holds the partial result from above, so a failed query has to
    // reset both status and corners rather than leave the old answer standing.
    EXPECT_FALSE(a->CalculatePath({500, 0, 500}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(AgentControl, DestroyedAgentsLeaveTheWorld) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    NavMeshAgent* b = Agent({-5, 0, 2}, "Other");
    ASSERT_EQ(nav.agents().size(), 2u);
    Destroy(a->gameObject());
    // The list is checked after a frame has run, and the first agent's pointer is not used again
    // from here on.
    te.Frame();
    ASSERT_EQ(nav.agents().size(), 1u);
    EXPECT_EQ(nav.agents()[0], b);
    ASSERT_TRUE(b->SetDestination({-5, 0, 6}));
    EXPECT_TRUE(RunUntil([&] { return !b->hasPath(); }, 10.0));
}

// Each agent's line names that agent alone, whatever line was written before it.
TEST_F(AgentControl, TheFarFromTheMeshLineNamesItsOwnAgent) {
    LogCapture log;
    // The long name goes first, so text left behind in a reused buffer would stick out after the
    // much shorter second line.
    const std::string longName(120, 'n');
    Agent({40, 0, 40}, longName);
    te.Frame();
    Agent({-40, 0, 40}, "Ant 2");
    te.Frame();
    std::vector<std::string> warnings;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    const std::string tail = "' is not close enough to the navigation mesh to be placed on it";
    // Comparing the whole list checks the order and that each agent is reported exactly once, not
    // just that the names occur.
    EXPECT_EQ(warnings, (std::vector<std::string>{"NavMeshAgent on '" + longName + tail, "NavMeshAgent on 'Ant 2" + tail}));
}

}  // namespace
}  // namespace nav_test
