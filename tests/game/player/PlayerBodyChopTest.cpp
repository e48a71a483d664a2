// The human body's chop: contact starts it, the chop animation's events deal the blow and end
// it, a monster still touched is chopped again, and leaving ends it.
#include <gtest/gtest.h>

#include "PlayerTestWorld.h"
#include "StubOpponents.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Haptics.h"

namespace player_test {
namespace {

// A player and a motionless monster placed in contact, so a chop is already running when each test
// body begins. Animation events are fired by hand, which makes the test and not the clip decide
// when the blow lands and when the chop ends.
class Chop : public ::testing::Test, public PlayerWorld {
protected:
    void SetUp() override {
        Floor();
        Build(te.engine(), [&] {
            r = AddPlayer({0, kStand, 0});
            GameObject* fx = te.Create("Trail", r.body->transform());
            trail = fx->AddComponent<ParticleSystem>();
            trail->playOnAwake = false;
            fx->SetActive(false);
            r.body->trail = trail;
            r.body->hitParticle = Prefab{"Hit", [](GameObject&) {}};
            // One unit away is near enough to touch the body. The four frames after the build let
            // the physics report the contact and the body start its chop.
            monster = MakeOpponent<StillMonster>(te.scene(), "Monster", {1, 0, 0});
            GameObject* place = te.Create("HitPlace", monster->transform());
            place->transform()->SetLocalPosition({0, 1.2f, 0});
            monster->HitPlace = place->transform();
        });
        te.Frame(4);
    }
    int StateBody() { return r.humanAnimator->GetInteger("StateBody"); }

    PlayerRig r;
    ParticleSystem* trail = nullptr;
    StillMonster* monster = nullptr;
};

TEST_F(Chop, ContactStartsAChopWhoseEventsDealTheBlowAndEndIt) {
    EXPECT_TRUE(r.body->hit);
    EXPECT_EQ(StateBody(), 12);
    EXPECT_EQ(r.body->farmMonster.get(), monster);
    EXPECT_TRUE(r.axe->activeSelf());
    EXPECT_FALSE(r.kirca->activeSelf());

    Haptics::ClearRecord();
    r.humanAnimator->FireEvent("VeaponTrail");
    EXPECT_TRUE(trail->gameObject()->activeSelf());
    EXPECT_TRUE(trail->isPlaying());
    r.humanAnimator->FireEvent("Bit");
    // No potions are made in this world, so the blow is the base 10.
    EXPECT_EQ(monster->chops, std::vector<float>{10.f});
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Light), 1);
    GameObject* hit = te.scene().Find("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(Vector3::Distance(hit->transform()->position(), monster->HitPlace->position()), 1e-4f);
    r.humanAnimator->FireEvent("VeaponTrailDeactive");
    EXPECT_FALSE(trail->gameObject()->activeSelf());
    // Ends this chop but not the contact. The monster stays recorded, and that is what lets the
    // frames below start the next chop without a new entry.
    r.humanAnimator->FireEvent("FinishHit");
    EXPECT_FALSE(r.body->hit);
    EXPECT_EQ(StateBody(), 0);
    EXPECT_EQ(r.body->farmMonster.get(), monster) << "kept while touched";

    te.Frame(3);
    EXPECT_TRUE(r.body->hit) << "a monster still touched and alive is chopped again";
    EXPECT_EQ(StateBody(), 12);
}

TEST_F(Chop, LeavingEndsTheChopAndPutsTheToolsAway) {
    monster->transform()->SetPosition({10, 0, 10});
    te.Frame(3);
    EXPECT_FALSE(r.body->hit);
    EXPECT_EQ(StateBody(), 0);
    EXPECT_FALSE(r.body->farmMonster);
    EXPECT_FALSE(r.axe->activeSelf());
    EXPECT_FALSE(r.kirca->activeSelf());
    // A late blow event from the clip after the monster has gone must find no target.
    r.humanAnimator->FireEvent("Bit");
    EXPECT_TRUE(monster->chops.empty()) << "no monster, no blow";
}

TEST_F(Chop, ADeadMonsterTakesNoBlowAndStartsNoChop) {
    // The flag is raised while the chop is running. The blow event shows that an opponent who dies
    // midway is spared, and the frames after FinishHit show that no further chop starts on it.
    monster->IsDestroy = true;
    r.humanAnimator->FireEvent("Bit");
    EXPECT_TRUE(monster->chops.empty());
    r.humanAnimator->FireEvent("FinishHit");
    te.Frame(3);
    EXPECT_FALSE(r.body->hit);
    EXPECT_EQ(StateBody(), 0);
}

TEST_F(Chop, NoChopStartsWhileTheControllerIsStoppedOrTheGameHasEnded) {
    struct Case {
        bool stop, endGame;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stop << " end " << c.endGame);
        // A chop is running at this point, from the setup or from the end of the previous case. It
        // has to be ended first, because the flags are tested for stopping a new chop.
        r.humanAnimator->FireEvent("FinishHit");
        r.player->Stop = c.stop;
        scene->EndGame = c.endGame;
        te.Frame(3);
        EXPECT_FALSE(r.body->hit);
        EXPECT_EQ(StateBody(), 0);
        // Lifting the flags must bring the chop back within three frames. That proves the flag was
        // the obstacle and not a lost contact, and it leaves a chop running for the next case.
        r.player->Stop = false;
        scene->EndGame = false;
        te.Frame(3);
        EXPECT_TRUE(r.body->hit);
    }
}

}  // namespace
}  // namespace player_test
