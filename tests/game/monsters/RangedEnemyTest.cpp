// The shooting kinds: the approach to range 8, the aim with its laser, the shot from every muzzle
// at the aim point, the end of the attack, the stun, and the bullets and laser themselves.
#include <gtest/gtest.h>

#include "game/monsters/ArenaWorld.h"

namespace arena_test {
namespace {

// Distance on the ground plane: both heights are set to 0 first, so (0, 1, 3) and (4, 9, 0) are 5
// apart.
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class Shooter : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override {
        Floor();
        p = MakePlayer({0, 0, 0});
    }
    Vector3 PlayerPos() const { return p.player->transform()->position(); }
    PlayerRig p;
};

// The shooter starts 16 away and closes at 4 units per second, so it needs about 2 s to come
// within 8; the 5 s limit leaves room for the start of the chase.
TEST_F(Shooter, ApproachesToRangeEightThenStartsItsAttack) {
    EnemyValues v;
    v.goDistance = 30.f;
    v.agentSpeed = 4.f;
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {0, 0, 16}, v);
    te.Seconds(0.3);
    EXPECT_EQ(e.State(), 1);
    EXPECT_FLOAT_EQ(e.enemy->MoveSpeed, 4.f) << "the agent's editor speed is the chase speed";
    ASSERT_TRUE(RunUntil([&] { return e.State() == 2; }, 5.0));
    const float d = Vector3::Distance(e.Position(), PlayerPos());
    EXPECT_LE(d, 8.f);
    // One frame at 4 units per second covers about 0.07, so a shooter that attacks as soon as it
    // is in range stands just under 8. Below 7.8 it would have walked on for several frames.
    EXPECT_GT(d, 7.8f);
    EXPECT_TRUE(e.agent->isStopped);
    EXPECT_FALSE(e.laser->gameObject()->activeSelf()) << "no laser during the approach";
}

TEST_F(Shooter, AtEightAndAHalfItKeepsApproaching) {
    EnemyRig e = MakeEnemy(Kind::SubmachineGunner, {0, 0, 8.45f});
    te.Seconds(0.2);
    EXPECT_EQ(e.State(), 1);
    ASSERT_TRUE(RunUntil([&] { return e.State() == 2; }, 2.0));
}

TEST_F(Shooter, AttacksEvenWhenThePlayerDiedAndItsAttackEndSendsItHome) {
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {0, 0, 6});
    p.player->IsDead = true;
    te.Seconds(0.2);
    EXPECT_EQ(e.State(), 2);
    // The shooter was placed within range and had no need to walk, so its home is where it stands.
    // Moving StartPos to z 14 gives it 8 units to go, enough for the walk home to show as State 1.
    e.enemy->StartPos = {0, 0, 14};
    e.animator->FireEvent("FinishBit");
    EXPECT_EQ(e.State(), 1) << "walking home";
    EXPECT_TRUE(RunUntil([&] { return e.State() == 0; }, 5.0));
    EXPECT_LE(Flat(e.Position(), {0, 0, 14}), 0.1f);
}

// StartAim starts a routine that turns the enemy and deepens the beam; FinishAim stops it and
// fixes the aim point. Starting a quarter turn away from the player makes the turn measurable.
TEST_F(Shooter, AimTurnsTowardThePlayerAndGrowsTheLaserUntilAimingEnds) {
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {6, 0, 0});
    te.Seconds(0.2);
    ASSERT_EQ(e.State(), 2);
    e.enemy->transform()->SetRotation(Quaternion::identity());  // facing +z, the player at -x
    e.animator->FireEvent("StartAim");
    EXPECT_TRUE(e.laser->gameObject()->activeSelf());
    EXPECT_TRUE(e.laser->Aim);
    te.Frame(30);
    // At 60 frames per second 50 x frame time is not yet 1: the turn is a close slerp.
    const Vector3 f = e.enemy->transform()->forward();
    EXPECT_LT(Vector3::Angle(f, {-1, 0, 0}), 1.f);
    const float depth = e.laser->centerLaser->localScale().z;
    // The beam gains 1 of depth per 0.5 s, so 30 frames of 1/60 s add 1.0 to the rest depth. One
    // frame adds 0.033, so the tolerance of 0.04 allows for being one frame off.
    EXPECT_NEAR(depth, Laser::kRestDepth + 30.f / 60.f / 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(e.laser->centerLaser->localScale().x, 0.2f);
    // The laser's own y scale is its length and reaches to the player; the depth checked above
    // belongs to its child beam.
    EXPECT_NEAR(e.laser->transform()->localScale().y,
                Vector3::Distance(e.laser->transform()->position(), PlayerPos()), 1e-3f);
    e.animator->FireEvent("FinishAim");
    EXPECT_FALSE(e.laser->Aim);
    EXPECT_NEAR(Vector3::Distance(e.target->position(), PlayerPos() + Vector3{0, 1, 0}), 0.f, 1e-4f);
    // Ten more frames of a live aim routine would add about 0.33 to the depth, so an unchanged
    // value shows that it ended.
    te.Frame(10);
    EXPECT_FLOAT_EQ(e.laser->centerLaser->localScale().z, depth) << "the aim routine was stopped";
}

TEST_F(Shooter, OneBitFiresOneBulletPerMuzzleWithTheScaledDamage) {
    // The level is set before the enemy is made. At level 20 a base damage of 7 reaches each
    // bullet as 14.
    Game().Level.SetValue(20);
    EnemyValues v;
    v.muzzles = 2;
    v.damag = 7.f;
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {0, 0, 6}, v);
    te.Seconds(0.2);
    e.animator->FireEvent("StartAim");
    e.animator->FireEvent("FinishAim");
    const Vector3 aimPoint = e.target->position();
    // The player moves on after aiming: the bullets still fly at the aim point.
    p.player->transform()->SetPosition({5, kStand, 0});
    e.animator->FireEvent("Bit");
    auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    for (EnemyBullet* b : bullets) {
        EXPECT_FLOAT_EQ(b->Damag, 14.f);
        const Vector3 toAim = (aimPoint - b->transform()->position()).normalized();
        // The direction is worked out from each bullet's own position, since two muzzles need not
        // share one line to the aim point. A dot product above 0.9999 allows less than 1 degree of
        // error.
        EXPECT_GT(Vector3::Dot(b->transform()->forward(), toAim), 0.9999f);
    }
    te.Frame(2);
    // The facing was checked before a frame ran; the velocity is checked after two, with a wider
    // limit of about 2.6 degrees.
    for (EnemyBullet* b : Bullets()) {
        const Vector3 toAim = (aimPoint - b->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(b->rb->velocity().normalized(), toAim), 0.999f);
    }
}

// FinishBit hides and rests the laser and restarts the chase for all three kinds, but of these
// just ShootNoRegdoll also stops its aim routine; in the other two it is still running afterwards.
TEST_F(Shooter, AttackEndRestsTheLaserAndResumesTheChase) {
    const struct {
        Kind kind;
        bool aimStopped;
    } cases[] = {{Kind::ShootNoRegdoll, true}, {Kind::SubmachineGunner, false}, {Kind::Rush, false}};
    for (auto c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        EnemyRig e = MakeEnemy(c.kind, {0, 0, 6});
        te.Seconds(0.2);
        e.animator->FireEvent("StartAim");
        te.Frame(3);
        auto* ranged = static_cast<RangedMonster*>(e.enemy);
        // If the aim had not started, finding it stopped after FinishBit would prove nothing.
        ASSERT_TRUE(ranged->aim.Running());
        e.animator->FireEvent("FinishBit");
        EXPECT_FALSE(e.laser->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(e.laser->centerLaser->localScale().z, Laser::kRestDepth);
        EXPECT_EQ(ranged->aim.Running(), !c.aimStopped);
        EXPECT_TRUE(ranged->moveToPlayer.Running()) << "chasing again";
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

TEST_F(Shooter, OnlyTheGunnerAimsWithoutALaser) {
    for (Kind kind : {Kind::ShootNoRegdoll, Kind::SubmachineGunner}) {
        SCOPED_TRACE(KindName(kind));
        EnemyRig e = MakeEnemy(kind, {0, 0, 6});
        auto* ranged = static_cast<RangedMonster*>(e.enemy);
        // The laser reference is cleared before the first frame, and StartAim is then called
        // directly, so the result does not depend on the attack having begun.
        ranged->laser.reset();
        te.Frame();
        ranged->StartAim();
        EXPECT_EQ(ranged->aim.Running(), kind == Kind::SubmachineGunner);
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

TEST_F(Shooter, AStunStopsTheAimAndRestsTheLaser) {
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {0, 0, 6});
    te.Seconds(0.2);
    e.animator->FireEvent("StartAim");
    te.Frame(5);
    auto* ranged = static_cast<RangedMonster*>(e.enemy);
    // No frame runs between the hit and the checks, so the pose, the stopped aim and the rested
    // laser must all be in place when SetDamag returns.
    e.enemy->SetDamag(5.f, {});
    EXPECT_EQ(e.State(), 3);
    EXPECT_FALSE(ranged->aim.Running());
    EXPECT_FALSE(e.laser->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(e.laser->centerLaser->localScale().z, Laser::kRestDepth);
    // A stunned shooter does not fire.
    e.animator->FireEvent("Bit");
    EXPECT_TRUE(Bullets().empty());
    te.Seconds(0.6);
    EXPECT_FALSE(e.enemy->shok);
}

TEST_F(Shooter, ShooterKilledOnItsWayDoesNotGetUpToAttack) {
    EnemyValues v;
    v.goDistance = 30.f;
    EnemyRig e = MakeEnemy(Kind::ShootNoRegdoll, {0, 0, 20}, v);
    // The kill has to come while the chase is under way: State 1 and more than 1 unit walked prove
    // that it is. A chase that outlived the death could overwrite the death pose during the 2 s
    // below.
    ASSERT_TRUE(RunUntil([&] { return e.State() == 1 && Flat(e.Position(), {0, 0, 20}) > 1.f; }, 3.0));
    e.enemy->SetDamag(1000.f, {});
    EXPECT_EQ(e.State(), 4);
    te.Seconds(2.0);
    EXPECT_EQ(e.State(), 4);
}

// Bullets, shot by hand at the monster body.
class BulletFlight : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override { p = MakePlayer({0, 0, 0}); }
    // Builds a bullet by hand and shoots it at a new aim object. A hit can destroy the bullet, so
    // tests that step frames keep the result in a Ref, which turns false once the bullet is gone.
    EnemyBullet* Fire(Vector3 from, Vector3 at, float damag = 6.f) {
        EnemyBullet* b = nullptr;
        Build(te.engine(), [&] {
            GameObject* go = te.Create("Bullet");
            go->transform()->SetPosition(from);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->useGravity = false;
            go->AddComponent<SphereCollider>()->radius = 0.1f;
            go->GetComponent<SphereCollider>()->isTrigger = true;
            b = go->AddComponent<EnemyBullet>();
            b->rb = rb;
            b->speed = 300.f;
            b->Damag = damag;
        });
        GameObject* aim = te.Create("Aim");
        aim->transform()->SetPosition(at);
        b->Shoot(aim->transform());
        return b;
    }
    PlayerRig p;
};

TEST_F(BulletFlight, HurtsTheMonsterBodyOnceAndGoes) {
    Ref<EnemyBullet> b = Fire({0, kStand, 8}, {0, kStand, 0});
    ASSERT_TRUE(RunUntil([&] { return !b; }, 2.0));
    EXPECT_FLOAT_EQ(p.monster->curentHP, 94.f);
    EXPECT_EQ(Numbers("PlusPlayer"), std::vector<std::string>{"6"});
}

TEST_F(BulletFlight, ASecondContactCannotHurtTwice) {
    // The bullet starts away from the body and no frame is stepped, so the two calls below are its
    // only contacts.
    EnemyBullet* b = Fire({0, 5, 5}, {0, 10, 5});
    auto* bodyCollider = p.monster->GetComponent<SphereCollider>();
    b->OnTriggerEnter(bodyCollider);
    b->OnTriggerEnter(bodyCollider);
    // The lower-case damag is the flag that a hit was dealt, while Damag is the amount. The first
    // contact sets the flag and the second is ignored: 100 - 6 = 94, not 88.
    EXPECT_TRUE(b->damag);
    EXPECT_FLOAT_EQ(p.monster->curentHP, 94.f);
}

TEST_F(BulletFlight, GroundRemovesItAndAnythingElseWithinThreeSeconds) {
    GameObject* ground = nullptr;
    GameObject* wall = nullptr;
    Build(te.engine(), [&] {
        ground = te.Create("Ground");
        ground->layer = kGroundLayer;
        // The box is 1 high and centred at -0.5, so its top lies at height 0, between the first
        // bullet's start at 3 and its aim at -1.
        ground->transform()->SetPosition({10, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {4, 1, 4};
        wall = te.Create("Wall");
        wall->transform()->SetPosition({-10, 1, 0});
        wall->AddComponent<BoxCollider>()->size = {1, 4, 4};
    });
    Ref<EnemyBullet> down = Fire({10, 3, 0}, {10, -1, 0});
    Ref<EnemyBullet> side = Fire({-6, 1, 0}, {-12, 1, 0});
    Ref<EnemyBullet> away = Fire({0, 20, 0}, {0, 40, 0});
    ASSERT_TRUE(RunUntil([&] { return !down; }, 1.0)) << "the ground removes it at once";
    te.Seconds(1.0);
    // The wall is 1 thick around x = -10, so its near face is at -9.5 and a bullet beyond that has
    // touched it.
    ASSERT_LT(side->transform()->position().x, -9.5f) << "through the wall by now";
    EXPECT_TRUE(side) << "a wall only starts the 3 s clock";
    // The contact is already behind, so 3.1 s more is sure to pass the 3 s limit.
    te.Seconds(3.1);
    EXPECT_FALSE(side);
    EXPECT_TRUE(away) << "a bullet that touches nothing stays";
    EXPECT_FLOAT_EQ(p.monster->curentHP, 100.f);
}

TEST(LaserBeam, ScaleRestAndAim) {
    ArenaWorld w;
    PlayerRig p = w.MakePlayer({0, 0, 0});
    Laser* laser = nullptr;
    GameObject* beam = nullptr;
    Build(w.te.engine(), [&] {
        GameObject* go = w.te.Create("Laser");
        go->transform()->SetPosition({0, 0, 5});
        beam = w.te.Create("Center", go->transform());
        beam->transform()->SetLocalScale({0.3f, 2.f, 0.5f});
        laser = go->AddComponent<Laser>();
        laser->centerLaser = beam->transform();
    });
    // Scale adds to the beam's z and leaves x and y alone: 0.5 + 0.25 = 0.75. Rest then sets z to
    // a fixed value instead of taking the 0.25 off again.
    laser->Scale(0.25f);
    EXPECT_EQ(beam->transform()->localScale(), (Vector3{0.3f, 2.f, 0.75f}));
    laser->Rest();
    EXPECT_EQ(beam->transform()->localScale(), (Vector3{0.3f, 2.f, 0.1f}));
    w.te.Frame();
    EXPECT_FLOAT_EQ(laser->transform()->localScale().y, 1.f) << "not aiming: the length stays";
    // The length follows the player while Aim is set, updated by a frame: 5 with the player at the
    // origin, then 8 once the player stands at z = -3.
    laser->Aim = true;
    w.te.Frame();
    EXPECT_NEAR(laser->transform()->localScale().y, 5.f, 1e-4f);
    p.player->transform()->SetPosition({0, 0, -3});
    w.te.Frame();
    EXPECT_NEAR(laser->transform()->localScale().y, 8.f, 1e-4f);
    EXPECT_FLOAT_EQ(laser->transform()->localScale().x, 1.f);
}

}  // namespace
}  // namespace arena_test
