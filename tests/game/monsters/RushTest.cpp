// The charger: the wind-up, the dash at the remembered spot, its single contact hit, its death
// mid-dash, and what a boss or last charger's death unlocks.
#include <gtest/gtest.h>

#include "game/monsters/ArenaWorld.h"
#include "game/world/ColbaPlaceHolder.h"

namespace arena_test {
namespace {

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class Charger : public ::testing::Test, public ArenaWorld {
protected:
    void SetUp() override {
        Floor();
        p = MakePlayer({0, 0, 0});
    }
    // A charger 6 in front of the player, in its attack pose and winding up.
    EnemyRig WindingUp(EnemyValues v = {}) {
        EnemyRig e = MakeEnemy(Kind::Rush, {0, 0, 6}, v);
        // At 6 the player is already within attack range, so 0.2 s is enough to reach the attack
        // pose without a walk.
        te.Seconds(0.2);
        // EXPECT is used because the fatal ASSERT macros need a function that returns void, and
        // this one returns the rig.
        EXPECT_EQ(e.State(), 2);
        e.animator->FireEvent("StartAim");
        return e;
    }
    // The cast is unchecked, so the rig must have been made with Kind::Rush.
    Rush* AsRush(const EnemyRig& e) { return static_cast<Rush*>(e.enemy); }
    PlayerRig p;
};

// Two flags follow the attack after the wind-up: rush is set from its end until the dash is over,
// while rusher is set just for the run itself, after the 2 s hold.
TEST_F(Charger, WindUpLastsAboutOneSecondThenTheDashHoldsTwoSeconds) {
    EnemyRig e = WindingUp();
    Rush* rush = AsRush(e);
    EXPECT_TRUE(rush->aim);
    te.Seconds(0.5);
    // The animator's speed rises by 2 per second, so half a second gives 1.0, halfway to the 2
    // that ends the wind-up.
    EXPECT_NEAR(e.animator->GetFloat("speed"), 1.f, 0.05f);
    EXPECT_EQ(e.State(), 2);
    const int frames = FramesUntil([&] { return e.State() == 5; }, 1.0);
    // 2 per second up to 2: about 60 frames in all, 30 of them already run.
    EXPECT_NEAR(frames + 30, 60, 2);
    EXPECT_FALSE(rush->aim) << "the wind-up cleared its handle";
    EXPECT_TRUE(rush->rush);
    // The player steps aside: the dash goes where the player stood when the wind-up ended.
    const Vector3 spot = p.player->transform()->position();
    // Moving the player also keeps the path clear, so the dash ends by distance and not by
    // contact.
    p.player->transform()->SetPosition({6, kStand, 0});
    const Vector3 before = e.Position();
    te.Seconds(1.9);
    EXPECT_LT(Flat(e.Position(), before), 0.01f) << "holding still for 2 s";
    EXPECT_FALSE(rush->rusher);
    // The 1.9 s already waited and this 0.2 s limit bracket the 2 s hold from both sides.
    ASSERT_TRUE(RunUntil([&] { return rush->rusher; }, 0.2));
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_FALSE(e.laser->gameObject()->activeSelf());
    // 15 units per second until within 1 of the spot.
    Vector3 last = e.Position();
    float longest = 0.f;
    // The condition also measures: each frame it records the longest step until the dash ends.
    // From 6 away to within 1 of the spot is about 5 units, or some 20 frames at 15 units per
    // second.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!rush->rusher) return true;
            longest = std::max(longest, Vector3::Distance(e.Position(), last));
            last = e.Position();
            return false;
        },
        1.0));
    EXPECT_LE(longest, 15.f / 60.f + 1e-4f);
    EXPECT_GT(longest, 15.f / 60.f - 0.01f);
    EXPECT_LE(Vector3::Distance(e.Position(), spot), 1.f + 1e-4f);
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_FALSE(rush->rush);
    EXPECT_FLOAT_EQ(p.monster->curentHP, 100.f) << "reaching the spot without contact hurts no one";
}

TEST_F(Charger, TheDashEndsAgainstAClosedDoorAndPassesAnOpenOne) {
    // A door leaf across the way, 3 in front of the player: a solid collider while closed,
    // switched off while open (as the level's doors do).
    BoxCollider* leaf = nullptr;
    Build(te.engine(), [&] {
        GameObject* door = te.Create("Door");
        // The leaf is 0.3 deep around z = 3, so its face on the charger's side is at 3.15, the
        // limit used in the checks below.
        door->transform()->SetPosition({0, 1.5f, 3.f});
        leaf = door->AddComponent<BoxCollider>();
        leaf->size = {8.f, 3.f, 0.3f};
    });
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        leaf->SetEnabled(closed);
        // The open case starts from the same place and full health, whatever the closed case did
        // to the player.
        p.player->transform()->SetPosition({0, kStand, 0});
        p.monster->curentHP = 100.f;
        EnemyRig e = WindingUp();
        Rush* rush = AsRush(e);
        // A wind-up of about 1 s and a hold of 2 s come before the run; 3.5 s leaves some slack.
        ASSERT_TRUE(RunUntil([&] { return rush->rusher; }, 3.5));
        ASSERT_TRUE(RunUntil([&] { return !rush->rusher; }, 1.0)) << "the dash ends";
        EXPECT_TRUE(e.agent->enabled());
        EXPECT_FALSE(rush->rush);
        if (closed) {
            EXPECT_GT(e.Position().z, 3.15f) << "still on its own side of the door";
            EXPECT_LT(e.Position().z, 3.15f + 0.5f) << "it ran up to the door";
            EXPECT_FLOAT_EQ(p.monster->curentHP, 100.f) << "nothing reached the player";
            EXPECT_EQ(e.State(), 0) << "the attack ended as at the end of a dash";
            // Half a second more shows that what follows the attack does not carry the charger
            // through the door either.
            te.Seconds(0.5);
            EXPECT_GT(e.Position().z, 3.15f) << "and it stays there";
        } else {
            EXPECT_LT(e.Position().z, 2.f) << "through the doorway";
            EXPECT_LT(p.monster->curentHP, 100.f) << "the run met the player";
        }
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

TEST_F(Charger, WindUpTakesAboutOneSecondWhateverTheFrameRate) {
    for (double frame : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 20.0}) {
        SCOPED_TRACE(1.0 / frame);
        EnemyRig e = WindingUp();
        // WindingUp has just fired StartAim, so the clock is read as the wind-up begins. The
        // result may be late by one frame of the tested length. The step guard turns a wind-up
        // that does not end into a failed time check instead of an endless loop.
        const double start = te.engine().time();
        int guard = 0;
        while (e.State() != 5 && ++guard < 200) te.engine().Step(frame);
        EXPECT_NEAR(te.engine().time() - start, 1.0, frame + 1e-6);
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

TEST_F(Charger, ContactDuringTheDashHitsOnceThrowsThePlayerAndEndsTheDash) {
    EnemyValues v;
    v.damag = 15.f;
    EnemyRig e = WindingUp(v);
    Rush* rush = AsRush(e);
    ASSERT_TRUE(RunUntil([&] { return rush->rusher; }, 3.5));
    // Direction and standing place are taken before the run, because the contact changes both
    // positions; the throw is measured against them.
    const Vector3 towardPlayer = (p.player->transform()->position() - e.Position()).normalized();
    const Vector3 standing = p.player->transform()->position();
    ASSERT_TRUE(RunUntil([&] { return !rush->rusher; }, 1.0));
    EXPECT_FLOAT_EQ(p.monster->curentHP, 85.f);
    EXPECT_EQ(Numbers("PlusPlayer").size(), 1u);
    // A dash that ran its full course would stop within 1 of the spot, so a larger distance means
    // the contact ended it.
    EXPECT_GT(Vector3::Distance(e.Position(), p.player->transform()->position()), 1.f)
        << "stopped at the contact, short of the spot";
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_FALSE(rush->rush);
    te.Frame(3);
    // The throw: the player's own idle step zeroes its velocity again, but not before one step of
    // the push has carried it away from the charger.
    const Vector3 thrown = p.player->transform()->position() - standing;
    EXPECT_GT(thrown.magnitude(), 0.1f);
    // A dot product above 0.9 allows about 26 degrees off the line from charger to player.
    EXPECT_GT(Vector3::Dot(thrown.normalized(), towardPlayer), 0.9f);
    // Staying in contact afterwards does not hurt again.
    te.Seconds(1.0);
    EXPECT_FLOAT_EQ(p.monster->curentHP, 85.f);
}

TEST_F(Charger, KilledMidDashComesBackAtHomeReadyToWindUpAgain) {
    EnemyValues v;
    v.respTime = 4.f;
    EnemyRig e = WindingUp(v);
    Rush* rush = AsRush(e);
    ASSERT_TRUE(RunUntil([&] { return rush->rusher; }, 3.5));
    e.enemy->SetDamag(1000.f, {});
    EXPECT_FALSE(rush->rusher);
    const Vector3 at = e.Position();
    // A dash still running would cover 2.5 units in these ten frames.
    te.Frame(10);
    EXPECT_LT(Flat(e.Position(), at), 0.01f) << "every routine stopped with the death";
    scene->lostMonster = 5;
    // The ten frames above count as well, so about 4.17 s have passed since the death, just beyond
    // the respawn time of 4.
    te.Seconds(4.0);
    ASSERT_FALSE(e.enemy->IsDestroy);
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_FALSE(rush->rusher);
    // The handle must be empty after the respawn, because a leftover one would make StartAim
    // refuse a new wind-up.
    EXPECT_FALSE(rush->aim);
    EXPECT_FALSE(rush->rush);
    EXPECT_FALSE(rush->shok);
    EXPECT_LT(Flat(e.Position(), e.enemy->StartPos), 0.2f);
    ASSERT_TRUE(RunUntil([&] { return e.State() == 2; }, 1.0));
    e.animator->FireEvent("StartAim");
    EXPECT_TRUE(rush->aim) << "a new wind-up starts";
}

// The aim handle has two separate states: whether it is set, and whether its routine runs. A stun
// ends the routine but leaves the handle set, and StartAim looks at the handle; FinishAim empties
// it.
TEST_F(Charger, AStunLeavesTheWindUpHeldUntilAimingEnds) {
    EnemyRig e = WindingUp();
    Rush* rush = AsRush(e);
    te.Frame(5);
    e.enemy->SetDamag(5.f, {});
    EXPECT_EQ(e.State(), 3);
    EXPECT_TRUE(rush->aim);
    EXPECT_FALSE(rush->aim.Running());
    // Waiting out the stun first makes sure that the refusal below comes from the handle and not
    // from shok.
    te.Seconds(0.6);
    e.animator->FireEvent("StartAim");
    EXPECT_FALSE(rush->aim.Running()) << "the stale handle blocks a new wind-up";
    e.animator->FireEvent("FinishAim");
    EXPECT_FALSE(rush->aim);
    e.animator->FireEvent("StartAim");
    EXPECT_TRUE(rush->aim.Running());
}

TEST_F(Charger, BossDeathUnlocksTheFourthSlotAndTheLastSetsTheBossCounter) {
    ColbaPlaceHolder* slot = nullptr;
    Build(te.engine(), [&] {
        for (int id = 0; id < 4; ++id) {
            GameObject* go = te.Create("Slot" + std::to_string(id));
            auto* s = go->AddComponent<ColbaPlaceHolder>();
            s->id = id;
            scene->colbas.push_back(s);
            // Each pass overwrites the pointer, so after the loop it holds the slot with id 3, the
            // fourth.
            slot = s;
        }
    });
    Game().Boss.SetValue(2);
    const struct {
        bool boss, last;
        bool unlocked;
        int savedBoss;
    } cases[] = {{false, false, false, 2}, {true, false, true, 2}, {false, true, false, -1}};
    // A boss unlocks the slot and leaves the saved counter at 2; the last charger sets the counter
    // to -1 and unlocks nothing; a plain one changes neither.
    for (auto c : cases) {
        SCOPED_TRACE(std::string("boss ") + (c.boss ? "1" : "0") + " last " + (c.last ? "1" : "0"));
        // Slot, saved values and scene flag outlive the enemy, so they are put back for each case;
        // otherwise the boss case would leave the slot unlocked for the next one.
        slot->isActive = false;
        Game().OpenHolder.SetValue(false);
        Game().Boss.SetValue(2);
        EnemyValues v;
        v.boss = c.boss;
        EnemyRig e = MakeEnemy(Kind::Rush, {5, 0, 5}, v);
        AsRush(e)->last = c.last;
        te.Frame();
        e.enemy->SetDamag(1000.f, {});
        // No frame runs after the fatal hit, so the unlock and the counter must be written within
        // SetDamag.
        EXPECT_EQ(slot->isActive, c.unlocked);
        EXPECT_EQ(Game().OpenHolder.Value(), c.unlocked);
        EXPECT_EQ(Game().Boss.Value(), c.savedBoss);
        EXPECT_EQ(scene->Boss, c.boss);
        scene->Boss = false;
        engine::Destroy(e.enemy->gameObject());
        te.Frame();
    }
}

}  // namespace
}  // namespace arena_test
