// The melee kinds: the chase to reach, the blow, the stun, the knock-back and the return home.
// Chase tests run on the floor's navigation mesh; the geometry of blows and pushes is checked
// without a floor, where nothing snaps the player or the enemy to the ground.
#include <gtest/gtest.h>

#include "game/monsters/ArenaWorld.h"

namespace arena_test {
namespace {

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class MeleeChase : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override {
        Floor();
        p = MakePlayer({0, 0, 0});
    }
    PlayerRig p;
};

TEST_F(MeleeChase, WatchesUntilThePlayerIsNearThenChasesToReachAndStrikes) {
    EnemyValues v;
    v.goDistance = 8.f;
    EnemyRig e = MakeEnemy(Kind::Melle, {0, 0, 12}, v);
    te.Seconds(1.0);
    EXPECT_EQ(e.State(), 0) << "the player is beyond GoDistance";
    EXPECT_LT(Flat(e.Position(), {0, 0, 12}), 0.05f);
    p.player->transform()->SetPosition({0, kStand, 5});
    ASSERT_TRUE(RunUntil([&] { return e.State() == 1; }, 0.5)) << "the chase starts";
    ASSERT_TRUE(RunUntil([&] { return e.State() == 2; }, 5.0)) << "the attack starts in reach";
    EXPECT_LE(Vector3::Distance(e.Position(), p.player->transform()->position()), e.enemy->MoveAndBit + 0.05f);
    EXPECT_TRUE(e.agent->isStopped);
    // The attack animation lands the blow, and the chase resumes.
    e.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.monster->curentHP, 90.f);
    EXPECT_EQ(Numbers("PlusPlayer"), std::vector<std::string>{"10"});
}

TEST_F(MeleeChase, GivesUpAtThePathCheckWhenThePlayerRunsOffAndWalksHome) {
    EnemyValues v;
    v.goDistance = 8.f;
    v.agentSpeed = 2.f;
    EnemyRig e = MakeEnemy(Kind::MelleNoRegdoll, {0, 0, 6}, v);
    te.Frame();
    const Vector3 home = e.enemy->StartPos;
    ASSERT_TRUE(RunUntil([&] { return Flat(e.Position(), home) > 0.6f; }, 3.0)) << "chasing";
    p.player->transform()->SetPosition({25, kStand, 25});
    // Within the next path check the enemy turns back and walks home.
    ASSERT_TRUE(RunUntil([&] { return Flat(e.Position(), home) <= 0.5f; }, 6.0));
    te.Frame(2);
    EXPECT_EQ(e.State(), 0);
    // At home it rests 5 s before watching again: a player close by is ignored meanwhile.
    p.player->transform()->SetPosition({0, kStand, 2});
    te.Seconds(3.0);
    EXPECT_EQ(e.State(), 0);
    EXPECT_TRUE(RunUntil([&] { return e.State() == 1; }, 3.0));
}

TEST_F(MeleeChase, ReturnsHomeWhenThePlayerDies) {
    EnemyRig e = MakeEnemy(Kind::Melle, {0, 0, 7});
    te.Frame();
    ASSERT_TRUE(RunUntil([&] { return e.State() == 1 && Flat(e.Position(), {0, 0, 7}) > 1.f; }, 3.0));
    p.player->IsDead = true;
    ASSERT_TRUE(RunUntil([&] { return e.State() == 0; }, 6.0));
    EXPECT_LE(Vector3::Distance(e.Position(), e.enemy->StartPos), 0.1f);
}

TEST_F(MeleeChase, ChaseStartsAfterTheKindsDelay) {
    // Melle waits 0.1 s before it moves; the no-ragdoll kind shows "State" 1 at once and waits 0.5 s.
    EnemyRig melle = MakeEnemy(Kind::Melle, {-3, 0, 6});
    EnemyRig heavy = MakeEnemy(Kind::MelleNoRegdoll, {3, 0, 6});
    te.Frame();
    EXPECT_EQ(melle.State(), 0);
    EXPECT_EQ(heavy.State(), 1);
    const Vector3 start = heavy.Position();
    te.Seconds(0.15);
    EXPECT_EQ(melle.State(), 1);
    EXPECT_GT(Flat(melle.Position(), {-3, 0, 6}), 0.01f);
    te.Seconds(0.3);
    EXPECT_LT(Flat(heavy.Position(), start), 0.01f) << "still waiting";
    te.Seconds(0.3);
    EXPECT_GT(Flat(heavy.Position(), start), 0.05f);
}

// Blows and pushes, without ground under anyone.
class MeleeContact : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override { p = MakePlayer({0, 0, 0}); }
    // An enemy that will not chase (GoDistance 0) at distance d in front of the player.
    EnemyRig Still(Kind kind, float d, EnemyValues v = {}) {
        v.goDistance = 0.f;
        return MakeEnemy(kind, {0, 0, d}, v);
    }
    PlayerRig p;
};

TEST_F(MeleeContact, BlowLandsOnlyWithinTheKindsReach) {
    const struct {
        Kind kind;
        float distance;
        float hitDistance;
        bool lands;
    } cases[] = {
        {Kind::Melle, 2.9f, 2.5f, true},           // fixed reach 3, not HitDistance
        {Kind::Melle, 3.1f, 2.5f, false},
        {Kind::MelleNoRegdoll, 2.4f, 2.5f, true},  // HitDistance, strictly less
        {Kind::MelleNoRegdoll, 2.6f, 2.5f, false},
        {Kind::MelleNoRegdoll, 3.5f, 4.f, true},   // an edited HitDistance
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " at " + std::to_string(c.distance));
        const float before = p.monster->curentHP;
        EnemyRig e = Still(c.kind, c.distance);
        e.enemy->HitDistance = c.hitDistance;
        te.Frame();
        e.enemy->FinishBit();
        EXPECT_FLOAT_EQ(p.monster->curentHP, c.lands ? before - 10.f : before);
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

TEST_F(MeleeContact, AHitStunsForHalfASecondThenTheChaseResumes) {
    EnemyValues v;
    v.goDistance = 10.f;
    EnemyRig e = MakeEnemy(Kind::Melle, {0, 0, 1.5f}, v);
    te.Seconds(0.2);
    ASSERT_EQ(e.State(), 2) << "in reach: attacking";
    e.enemy->SetDamag(10.f, {});
    EXPECT_EQ(e.State(), 3);
    EXPECT_TRUE(e.enemy->shok);
    EXPECT_TRUE(e.shockEffect->isPlaying());
    // No attack starts while stunned.
    e.enemy->Bit();
    EXPECT_EQ(e.State(), 3);
    // (The push that ended meanwhile started the idle watch, whose chase may show "State" 1 now:
    // routines of one enemy are not merged.)
    te.Seconds(0.45);
    EXPECT_TRUE(e.enemy->shok);
    te.Seconds(0.1);
    EXPECT_FALSE(e.enemy->shok);
    EXPECT_FALSE(e.shockEffect->isEmitting());
    EXPECT_NE(e.State(), 3);
}

TEST_F(MeleeContact, NoRegdollStunsIntoItsOwnPose) {
    EnemyRig e = Still(Kind::MelleNoRegdoll, 2.f);
    te.Frame();
    e.enemy->SetDamag(5.f, {});
    EXPECT_EQ(e.State(), 4);
    te.Seconds(0.55);
    EXPECT_FALSE(e.enemy->shok);
}

TEST_F(MeleeContact, ShockResistantMelleIsPushedToTheMirrorPointAndWaitsThere) {
    // The player stands 1 away: the mirror point is 2 from the player, short of the push range 3.
    EnemyValues v;
    v.shockResist = true;
    v.goDistance = 10.f;
    EnemyRig e = MakeEnemy(Kind::Melle, {0, 0, 1}, v);
    te.Seconds(0.3);
    e.enemy->SetDamag(5.f, {});
    EXPECT_EQ(e.State(), 2) << "no stun pose";
    EXPECT_FALSE(e.enemy->shok);
    te.Seconds(1.0);
    EXPECT_NEAR(e.Position().z, 2.f, 1e-3f);
    EXPECT_EQ(e.State(), 2) << "the chase was stopped and nothing started a new one";
    // Once the player is 3 or more away the push ends and the idle watch starts a chase.
    p.player->transform()->SetPosition({0, 0, -3});
    te.Frame(2);
    EXPECT_TRUE(RunUntil([&] { return e.State() == 1; }, 0.5));
}

TEST_F(MeleeContact, NoRegdollIsPushedOneUnitStraightBack) {
    EnemyValues v;
    v.shockResist = true;
    EnemyRig e = Still(Kind::MelleNoRegdoll, 1.5f, v);
    te.Frame();
    e.enemy->SetDamag(5.f, {});
    te.Seconds(0.5);
    EXPECT_NEAR(e.Position().z, 2.5f, 1e-3f);
    EXPECT_NEAR(e.Position().x, 0.f, 1e-4f);
}

TEST_F(MeleeContact, DeadNoRegdollOnItsWayHomeKeepsItsDeathPose) {
    EnemyValues v;
    v.goDistance = 10.f;
    EnemyRig e = MakeEnemy(Kind::MelleNoRegdoll, {0, 0, 4}, v);
    te.Frame();
    // Far from home with the player dead: it sets off home (there is no mesh to walk on).
    e.enemy->transform()->SetPosition({0, 0, 9});
    p.player->IsDead = true;
    te.Seconds(1.0);
    e.enemy->SetDamag(1000.f, {});
    EXPECT_EQ(e.State(), 3);
    te.Seconds(2.0);
    EXPECT_EQ(e.State(), 3);
}

}  // namespace
}  // namespace arena_test
