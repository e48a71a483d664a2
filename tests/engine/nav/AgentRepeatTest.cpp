// Agents asked the same thing again (the same destination every frame, standing still, held):
// what they answer must follow every change that matters, however small, and nothing else.
#include <cmath>
#include <cstring>

#include "NavFixture.h"

namespace nav_test {
namespace {

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The length of the agent's path measured afresh, from where its object stands.
float FreshRemaining(NavMeshAgent* a) {
    Vector3 from = a->transform()->position();
    float d = 0;
    for (const Vector3& c : a->path().corners) {
        d += Vector3::Distance(from, c);
        from = c;
    }
    return d;
}

// The floor split by a wall along z, with gaps at both ends.
struct WalledLevel : NavWorld {
    WalledLevel() {
        Floor();
        wall = Obstacle({0, 1, 0}, {1, 2, 12});
        baked = nav.Rebake();
    }
    GameObject* wall = nullptr;
    bool baked = false;
};

class AgentRepeat : public ::testing::Test, public WalledLevel {
protected:
    void SetUp() override { ASSERT_TRUE(baked); }
};

TEST_F(AgentRepeat, TheSameDestinationEveryFrameWalksExactlyAsAskingOnce) {
    NavWorld once;
    once.Floor();
    once.Obstacle({0, 1, 0}, {1, 2, 12});
    ASSERT_TRUE(once.nav.Rebake());
    NavMeshAgent* a = once.Agent({-6, 0, -2});
    NavMeshAgent* b = Agent({-6, 0, -2});
    a->stoppingDistance = b->stoppingDistance = 0.5f;
    const Vector3 target{6, 0, 3};
    ASSERT_TRUE(a->SetDestination(target));
    int frames = 0;
    for (; frames < 600; ++frames) {
        ASSERT_TRUE(b->SetDestination(target));
        once.te.Frame();
        te.Frame();
        ASSERT_TRUE(SameBits(a->transform()->position(), b->transform()->position())) << "frame " << frames;
        ASSERT_TRUE(SameBits(a->velocity(), b->velocity())) << "frame " << frames;
        if (frames > 60 && b->velocity().magnitude() == 0.f) break;
    }
    EXPECT_LT(frames, 600) << "arrives";
    EXPECT_NEAR(NavWorld::Flat(b->transform()->position(), target), 0.5f, 0.05f);
    // Told every frame to go where it stands, it stays put to the bit.
    const Vector3 here = b->transform()->position();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(b->SetDestination(b->transform()->position()));
        te.Frame();
        ASSERT_TRUE(SameBits(b->transform()->position(), here)) << "frame " << i;
    }
}

TEST_F(AgentRepeat, ATargetMovedByAHairMovesTheDestination) {
    NavMeshAgent* a = Agent({-6, 0, -8});
    const Vector3 t{-6, 0, 8};
    ASSERT_TRUE(a->SetDestination(t));
    te.Frame();
    const Vector3 first = a->destination();
    const Vector3 nudged{t.x + 1e-3f, t.y, t.z};
    ASSERT_TRUE(a->SetDestination(nudged));
    EXPECT_FALSE(SameBits(a->destination(), first));
    EXPECT_NEAR(a->destination().x - first.x, 1e-3f, 1e-5f);
    ASSERT_TRUE(a->SetDestination(t));
    EXPECT_TRUE(SameBits(a->destination(), first));
}

TEST_F(AgentRepeat, AHeldAgentMeasuresWhatIsLeftFromWhereItNowStands) {
    NavMeshAgent* a = Agent({-6, 0, -3});
    const Vector3 target{6, 0, 3};
    ASSERT_TRUE(a->SetDestination(target));
    te.Seconds(0.5);
    a->isStopped = true;
    ASSERT_TRUE(RunUntilStill(a, 3.0));
    ASSERT_TRUE(a->SetDestination(target));
    const float held = a->remainingDistance();
    EXPECT_FLOAT_EQ(held, FreshRemaining(a));
    // Nudged by code by less than the agent tells from its own placement: the path stays, but the
    // distance is measured from the new place.
    Vector3 p = a->transform()->position();
    p.x -= 5e-4f;
    a->transform()->SetPosition(p);
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_EQ(a->remainingDistance(), FreshRemaining(a));
    EXPECT_NE(a->remainingDistance(), held);
    // Held and asked again and again, it keeps its place and its answer.
    const Vector3 at = a->transform()->position();
    const float left = a->remainingDistance();
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(a->SetDestination(target));
        te.Frame();
        ASSERT_TRUE(SameBits(a->transform()->position(), at));
        ASSERT_EQ(a->remainingDistance(), left);
    }
    a->isStopped = false;
    ASSERT_TRUE(RunUntil([&] { return !a->hasPath(); }, 20.0));
    EXPECT_LT(Flat(a->transform()->position(), target), 0.02f);
}

TEST_F(AgentRepeat, TheSameDestinationAfterAChangeOfMeshOrPlaceIsPlannedAgain) {
    struct Case {
        const char* name;
        // Changes the level or the agent between two identical requests; returns the expected
        // status of the second one.
        std::function<NavMeshPathStatus(WalledLevel&, NavMeshAgent*)> change;
        // Checks the path after the change.
        std::function<void(WalledLevel&, NavMeshAgent*)> check;
    };
    const Vector3 target{6, 0, 0};
    const Case cases[] = {
        {"the wall removed and the mesh baked again",
         [](WalledLevel& f, NavMeshAgent*) {
             f.wall->SetActive(false);
             EXPECT_TRUE(f.nav.Rebake());
             return NavMeshPathStatus::PathComplete;
         },
         [](WalledLevel&, NavMeshAgent* a) { EXPECT_EQ(a->path().corners.size(), 2u) << "straight across"; }},
        {"a wall closing the way and the mesh baked again",
         [](WalledLevel& f, NavMeshAgent*) {
             f.Obstacle({0, 1, 8}, {1, 2, 4});
             f.Obstacle({0, 1, -8}, {1, 2, 4});
             EXPECT_TRUE(f.nav.Rebake());
             return NavMeshPathStatus::PathPartial;
         },
         [](WalledLevel&, NavMeshAgent* a) { EXPECT_LT(a->pathEndPosition().x, 0.f) << "ends on this side"; }},
        {"the agent warped to the far side",
         [](WalledLevel&, NavMeshAgent* a) {
             EXPECT_TRUE(a->Warp({3, 0, -5}));
             return NavMeshPathStatus::PathComplete;
         },
         [](WalledLevel&, NavMeshAgent* a) {
             EXPECT_EQ(a->path().corners.size(), 2u);
             EXPECT_NEAR(a->remainingDistance(), Vector3::Distance({3, 0, -5}, {6, 0, 0}), 1e-3f);
         }},
    };
    for (const Case& c : cases) {
        WalledLevel f;
        ASSERT_TRUE(f.baked) << c.name;
        NavMeshAgent* a = f.Agent({-6, 0, 0});
        ASSERT_TRUE(a->SetDestination(target)) << c.name;
        f.te.Frame();
        ASSERT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete) << c.name;
        ASSERT_GT(a->path().corners.size(), 2u) << c.name << ": round the wall";
        const NavMeshPathStatus expected = c.change(f, a);
        ASSERT_TRUE(a->SetDestination(target)) << c.name;
        EXPECT_EQ(a->pathStatus(), expected) << c.name;
        EXPECT_FLOAT_EQ(a->remainingDistance(), FreshRemaining(a)) << c.name;
        c.check(f, a);
    }
}


TEST_F(AgentRepeat, ManyAgentsGivenTheirOwnOrASharedTargetEveryFrameEachReachTheirs) {
    // More distinct targets than the mesh keeps snapped, two agents sharing each, all asked every
    // frame in one order.
    struct Walker {
        NavMeshAgent* agent;
        Vector3 target;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 6; ++i) {
        const float z = -7.f + 2.8f * static_cast<float>(i);
        const Vector3 target{6.f, 0, -z};
        walkers.push_back({Agent({-6, 0, z}), target});
        walkers.push_back({Agent({-8, 0, z}), target});
    }
    for (Walker& w : walkers) w.agent->stoppingDistance = 0.6f;
    ASSERT_TRUE(RunUntil(
        [&] {
            bool all = true;
            for (const Walker& w : walkers) {
                EXPECT_TRUE(w.agent->SetDestination(w.target));
                EXPECT_TRUE(SameBits(w.agent->destination(), w.target));
                all = all && Flat(w.agent->transform()->position(), w.target) < 0.7f;
            }
            return all;
        },
        30.0));
}

}  // namespace
}  // namespace nav_test
