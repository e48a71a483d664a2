// The farm monster: waiting, chasing, biting, staggering, giving up, dying with its drop and the
// tutorial count, and coming back only while the level allows spawning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/player/PlayerTestWorld.h"
#include "game/world/Plus.h"

namespace player_test {
namespace {

class Farm : public ::testing::Test, public PlayerWorld {
protected:
    // The floor has to exist before navigation is baked on it, and both come before a test adds
    // monsters that walk there.
    void SetUp() override {
        Floor();
        ASSERT_TRUE(BakeNavigation());
        Build(te.engine(), [&] {
            // A bare template for the damage number: hits can be counted by its name without any
            // text object being set up.
            scene->PlusEnemy = Prefab{"PlusEnemy", [](GameObject& g) { g.AddComponent<Plus>(); }};
        });
    }
    // A drop template that only counts how many were made and keeps the pushes it got.
    Prefab CountingPart() {
        return Prefab{"Part", [](GameObject& g) {
                          auto* rb = g.AddComponent<Rigidbody>();
                          // Without gravity the speed read a frame later comes from the push
                          // alone.
                          rb->useGravity = false;
                      }};
    }
    // Skips objects already marked for destruction, because they can still be in the scene list at
    // this moment.
    int Count(const std::string& name) {
        int n = 0;
        for (auto& o : te.scene().objects())
            if (o->name == name && !o->destroyRequested()) ++n;
        return n;
    }
    // The values seen in these tests are 0 waiting, 1 chasing, 2 biting, 3 dead and 4 staggering.
    // 0 also appears for a moment after a stagger and once a dead model is hidden, so it does not
    // prove by itself that the monster is waiting.
    int State(const AntRig& a) { return a.animator->GetInteger("State"); }
    // Measured in three dimensions. The character's position lies kStand above the floor, so the
    // result is larger than the distance on the ground.
    float Distance(const AntRig& a, const PlayerRig& p) {
        return Vector3::Distance(a.ant->transform()->position(), p.player->transform()->position());
    }
    // Hits for the full health until death is reported, so the caller need not know how much is
    // left. On a monster that is already dead it does nothing.
    void Kill(AntRig& a) {
        while (!a.ant->IsDestroy) a.ant->SetDamag(a.ant->Hp);
    }
};

TEST_F(Farm, TheMonsterWaitsWhileStrictlyFartherThanGoDistance) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    // A radius of 1 keeps the monster waiting at 8 units while it settles, so the distance is
    // measured before any chase can change it.
    AntRig a = MakeAnt({8, 0, 0}, 1.f);
    te.Frame(2);
    const float d = Distance(a, p);
    a.ant->GoDistance = d - 0.01f;
    te.Seconds(1.0);
    EXPECT_EQ(State(a), 0);
    EXPECT_FALSE(a.ant->moveToPlayer.Running());
    // Waiting needs a distance strictly above the radius, so an equal one starts the chase. It is
    // measured afresh, because the check allows no rounding.
    a.ant->GoDistance = Distance(a, p);  // exactly at the radius
    te.Seconds(0.3);
    EXPECT_EQ(State(a), 1);
    EXPECT_TRUE(a.ant->moveToPlayer.Running());
}

TEST_F(Farm, TheWatchRadiusIsExactToTheLastBitOfTheDistance) {
    // Radii one float step below the distance each monster measures, the distance itself and one
    // step above: only the radius below keeps its monster waiting.
    PlayerRig p = MakePlayer({0, kStand, 0});
    const Vector3 spots[] = {{5.3f, 0, 1.7f}, {-4.1f, 0, 3.3f}, {2.9f, 0, -6.2f}};
    std::vector<AntRig> ants;
    for (const Vector3& at : spots) {
        ants.push_back(MakeAnt(at, 1.f));
        // A radius of 0 holds the monsters in place until their distances have been measured.
        ants.back().ant->GoDistance = 0.f;
    }
    te.Frame(2);
    for (size_t i = 0; i < ants.size(); ++i) {
        const float d = Distance(ants[i], p);
        // std::nextafter gives the neighbouring float in the direction of its second argument. The
        // monster has to arrive at the very same float as Distance does; comparing squares or
        // doubles could round the other way and flip one of the results.
        ants[i].ant->GoDistance = i == 0 ? std::nextafter(d, 0.f) : i == 1 ? d : std::nextafter(d, 100.f);
    }
    te.Frame(2);
    for (size_t i = 0; i < ants.size(); ++i) EXPECT_EQ(ants[i].ant->moveToPlayer.Running(), i > 0) << "monster " << i;
}

TEST_F(Farm, AChaseEndsWithinOneAndAHalfAndTheBiteHurtsWithinTwoAndAHalf) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    AntRig a = MakeAnt({6, 0, 0}, 10.f);
    ASSERT_TRUE(RunUntil([&] { return State(a) == 2; }, 6.0));
    EXPECT_LE(Distance(a, p), 1.5f + 0.1f);
    EXPECT_TRUE(a.agent->isStopped);
    const float full = p.body->curentHP;
    // Taking kStand away puts the monster back on the floor, 2 units to the side of the character.
    a.ant->transform()->SetPosition(p.player->transform()->position() + Vector3(2, -kStand, 0));
    // The damage belongs to this animation event and not to entering state 2, so the test fires it
    // by hand at a distance of its choice.
    a.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.body->curentHP, full - a.ant->Damag) << "2 units away is within reach";
    te.Frame();
    // Three units sideways are beyond the reach of 2.5 whatever the height difference adds.
    a.agent->Warp(p.player->transform()->position() + Vector3(3, -kStand, 0));
    a.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.body->curentHP, full - a.ant->Damag) << "3 units away is out of reach";
    // After each bite the chase starts again and, next to the character, bites again.
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return State(a) == 2; }, 3.0));
}

TEST_F(Farm, WhileTheControllerIsDeadAChasingMonsterStopsAndBitesTheAir) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    AntRig a = MakeAnt({8, 0, 0}, 12.f);
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    te.Seconds(0.3);
    p.player->IsDead = true;
    te.Frame(2);
    EXPECT_EQ(State(a), 2);
    EXPECT_TRUE(a.agent->isStopped);
    // Makes sure that the character is out of reach, so the bite below has nothing to hit.
    ASSERT_GT(Distance(a, p), 2.5f);
    const float full = p.body->curentHP;
    a.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.body->curentHP, full);
}

TEST_F(Farm, AMonsterGivesUpAtThePathCheckWhenTheCharacterRanOffAndWalksHome) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    AntRig a = MakeAnt({5, 0, 0}, 6.f);
    const Vector3 home = a.ant->transform()->position();
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    te.Seconds(0.4);
    ASSERT_GT(Vector3::Distance(a.ant->transform()->position(), home), 0.5f);
    // About 25 units from the monster's start at (5, 0, 0), far outside its radius of 6.
    p.player->transform()->SetPosition({-15, kStand, -15});
    // The chase is given up at a periodic path check and not in the very next frame, so up to 1.2
    // s are allowed.
    ASSERT_TRUE(RunUntil([&] { return !a.ant->moveToPlayer.Running(); }, 1.2));
    ASSERT_TRUE(RunUntil([&] { return State(a) == 0; }, 6.0));
    EXPECT_LE(Vector3::Distance(a.ant->transform()->position(), a.ant->StartPos), 0.3f);
    EXPECT_TRUE(a.agent->isStopped);
    // Waiting again: the character coming back near starts a new chase.
    p.player->transform()->SetPosition(home + Vector3(-3, kStand, 0));
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
}

TEST_F(Farm, EachNonLethalHitStaggersForOneAndAHalfSecondsAndThenChases) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    AntRig a = MakeAnt({8, 0, 0}, 3.f, 100.f);
    te.Frame(2);
    std::vector<std::pair<double, int>> changes;
    int last = State(a);
    const double t0 = Time::timeAsDouble();
    a.ant->SetDamag(10.f);
    te.Seconds(0.5);
    // Falls inside the first stagger. Each hit runs its own 1.5 s, so this one ends at 0.5 + 1.5 =
    // 2.0 s and does not prolong the first.
    a.ant->SetDamag(10.f);
    EXPECT_EQ(Count("PlusEnemy"), 2);
    last = State(a);
    for (int i = 0; i < 150; ++i) {
        // The assignment inside the call stores the new state and updates last together, so each
        // change is recorded once.
        if (State(a) != last) changes.emplace_back(Time::timeAsDouble() - t0, last = State(a));
        te.Frame();
        if (i == 0 && State(a) != 4) FAIL() << "stagger state after the first hit";
    }
    // 4 from the first hit; 0 when it ends at 1.5 s and 1 when its chase starts 0.1 s later;
    // the second stagger (from 0.5 s) ends at 2.0 s with its own chase.
    ASSERT_GE(changes.size(), 4u);
    EXPECT_NEAR(changes[0].first, 1.5, 0.05);
    EXPECT_EQ(changes[0].second, 0);
    EXPECT_NEAR(changes[1].first, 1.6, 0.05);
    EXPECT_EQ(changes[1].second, 1);
    EXPECT_NEAR(changes[2].first, 2.0, 0.05);
    EXPECT_EQ(changes[2].second, 0);
    EXPECT_NEAR(changes[3].first, 2.1, 0.05);
    EXPECT_EQ(changes[3].second, 1);
    // Two hits of 10 leave 80 of 100, which the bar shows as 0.8.
    EXPECT_FLOAT_EQ(a.ant->curHp, 80.f);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount(), 0.8f);
}

TEST_F(Farm, DeathDropsThePartsAdvancesTheTutorialAndHidesTheModelLater) {
    PlayerRig p = MakePlayer({-15, kStand, -15});
    AntRig a = MakeAnt({5, 0, 5}, 3.f, 30.f, 3);
    a.ant->DropPart = CountingPart();
    te.Frame(2);
    // Not lethal against 30 health, so a stagger is running when the second hit brings the total
    // to 35. Without it the check that death stops the stagger would prove nothing.
    a.ant->SetDamag(10.f);
    a.ant->SetDamag(25.f);
    EXPECT_TRUE(a.ant->IsDestroy);
    EXPECT_EQ(State(a), 3);
    EXPECT_EQ(a.ant->gameObject()->layer, LayerMask::NameToLayer("DeadEnemy"));
    EXPECT_FALSE(a.hpPanel->activeSelf());
    EXPECT_EQ(Count("Part"), 3);
    EXPECT_EQ(TutorialStep(), 1);
    EXPECT_FALSE(a.ant->shock.Running()) << "the stagger stops at death";
    te.Frame();
    for (auto& o : te.scene().objects())
        if (o->name == "Part") {
            // Pushed up by 300 and sideways by less than 100 on each axis.
            const Vector3 v = o->GetComponent<Rigidbody>()->velocity();
            EXPECT_GT(v.y, 0.f);
            // 300 up against less than 100 sideways keeps the ratio under a third, so half leaves
            // room to spare.
            EXPECT_LT(std::abs(v.x), v.y / 2.f);
        }
    // Together with the next 0.2 s this brackets the hiding of the model at about 3 s after death.
    te.Seconds(2.9);
    EXPECT_TRUE(a.model->activeSelf());
    te.Seconds(0.2);
    EXPECT_FALSE(a.model->activeSelf());
    EXPECT_EQ(State(a), 0);
    // A dead monster takes no more chops: nothing drops twice.
    a.ant->SetDamag(50.f);
    EXPECT_EQ(Count("Part"), 3);
    EXPECT_EQ(TutorialStep(), 1);
}

TEST_F(Farm, KillsAdvanceTheTutorialUpToStepFiveEvenWithoutADrop) {
    PlayerRig p = MakePlayer({-15, kStand, -15});
    AntRig a = MakeAnt({5, 0, 5}, 3.f, 10.f, 0);
    scene->CanSpawn = true;
    a.ant->RespTime = 0.5f;
    te.Frame(2);
    // Seven kills: the step follows the first five and then stays at 5.
    const int expected[] = {1, 2, 3, 4, 5, 5, 5};
    for (int want : expected) {
        Kill(a);
        EXPECT_EQ(TutorialStep(), want);
        // The next Kill would return at once on a monster that is still dead, so each round waits
        // for the revival.
        ASSERT_TRUE(RunUntil([&] { return !a.ant->IsDestroy; }, 2.0));
    }
    EXPECT_EQ(Count("Part"), 0);
}

TEST_F(Farm, TheMonsterComesBackHomeAfterItsTimeOnlyWhileSpawningIsAllowed) {
    PlayerRig p = MakePlayer({-15, kStand, -15});
    AntRig a = MakeAnt({5, 0, 5}, 3.f);
    te.Frame(2);
    const Vector3 home = a.ant->StartPos;
    // Moved 2 units away before it dies, so that coming back at StartPos differs from coming back
    // where it fell.
    a.ant->transform()->SetPosition(home + Vector3(2, 0, 0));
    te.Frame();
    Kill(a);
    te.Seconds(8.0);
    EXPECT_TRUE(a.ant->IsDestroy) << "RespTime passed but the level does not allow spawning";
    scene->CanSpawn = true;
    // The waiting time ran out long ago, so two frames are enough once spawning is allowed.
    te.Frame(2);
    EXPECT_FALSE(a.ant->IsDestroy);
    EXPECT_EQ(State(a), 0);
    EXPECT_FLOAT_EQ(a.ant->curHp, a.ant->Hp);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount(), 1.f);
    EXPECT_TRUE(a.hpPanel->activeSelf());
    EXPECT_TRUE(a.model->activeSelf());
    EXPECT_EQ(a.ant->gameObject()->layer, LayerMask::NameToLayer("Default"));
    // Compares the places on the ground only and leaves the height out.
    EXPECT_LT(Vector3::Distance(Vector3(a.ant->transform()->position().x, 0, a.ant->transform()->position().z), Vector3(home.x, 0, home.z)), 0.1f);
    // Waiting again.
    p.player->transform()->SetPosition(home + Vector3(-2, kStand, 0));
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
}

TEST_F(Farm, AMonsterKilledOnItsWayHomeKeepsItsDeathPoseAndComesBackWithOneWaitingRoutine) {
    // Kills past step 4 save nothing, the numbers run no routine and the message line is off,
    // so the engine's routines are the monster's own.
    Game().TutorialStep.SetValue(10);
    massage->gameObject()->SetActive(false);
    scene->PlusEnemy = Prefab{"PlusEnemy", [](GameObject&) {}};
    PlayerRig p = MakePlayer({-15, kStand, -15});
    AntRig a = MakeAnt({5, 0, 0}, 6.f);
    scene->CanSpawn = true;
    a.ant->RespTime = 1.f;
    te.Seconds(1.5);
    // Counted while the monster just waits. A walk home or a second waiting routine that outlived
    // the death would raise the number at the end.
    const size_t waiting = te.engine().routineCount();
    p.player->transform()->SetPosition({0, kStand, 0});
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    te.Seconds(0.5);
    p.player->transform()->SetPosition({-15, kStand, -15});
    ASSERT_TRUE(RunUntil([&] { return !a.ant->moveToPlayer.Running(); }, 1.2));
    // Lets the walk home begin, so that the kill interrupts it halfway.
    te.Seconds(0.2);
    Kill(a);
    te.Seconds(0.5);
    EXPECT_EQ(State(a), 3) << "the walk home does not replace the death pose";
    ASSERT_TRUE(RunUntil([&] { return !a.ant->IsDestroy; }, 3.0));
    te.Seconds(0.5);
    EXPECT_EQ(te.engine().routineCount(), waiting) << "one waiting routine, nothing else";
}

TEST_F(Farm, ADeadMonsterNeverBites) {
    PlayerRig p = MakePlayer({0, kStand, 0});
    // Stands 1.2 units away, inside the 1.5 at which a chase turns into a bite, so distance cannot
    // be what prevents the damage.
    AntRig a = MakeAnt({1.2f, 0, 0}, 6.f);
    te.Frame(2);
    Kill(a);
    te.Seconds(0.2);
    const float full = p.body->curentHP;
    // The event can still come from an animation that was playing at death, so its handler has to
    // check for it.
    a.animator->FireEvent("FinishBit");
    EXPECT_FLOAT_EQ(p.body->curentHP, full);
    EXPECT_FALSE(a.ant->moveToPlayer.Running());
}

TEST_F(Farm, AChopShowsItsDamageAtTheHealthBarAndHaltsTheMonster) {
    scene->PlusEnemy = NumberTemplate("PlusEnemy");
    PlayerRig p = MakePlayer({0, kStand, 0});
    AntRig a = MakeAnt({6, 0, 0}, 10.f);
    // Lifts the health panel away from the monster's own position, so the check below can tell the
    // two places apart.
    a.hpPanel->transform()->SetLocalPosition({0, 1.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    te.Seconds(0.3);
    a.ant->SetDamag(12.f);
    GameObject* number = te.scene().Find("PlusEnemy");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<Text>()->text, "12");
    // Created there; its rise has begun in the same call.
    EXPECT_LT(Vector3::Distance(number->GetComponent<Plus>()->start, a.hpBar->transform()->position()), 1e-4f);
    // The monster is halted by sending its agent to where it already stands. The 0.3 allows for
    // the small difference between the two points.
    EXPECT_LT(Vector3::Distance(a.agent->destination(), a.ant->transform()->position()), 0.3f);
}

TEST_F(Farm, AMonsterThatStartedBeforeThePlayerStillFindsIt) {
    // The default level builds its farm before its player, so the monsters start first.
    AntRig a = MakeAnt({5, 0, 0}, 8.f);
    te.Frame(3);
    // Confirms that the monster has started without finding a character. It therefore has to go on
    // looking, since a single search at its start would leave it waiting for good.
    ASSERT_FALSE(a.ant->player);
    PlayerRig p = MakePlayer({0, kStand, 0});
    ASSERT_TRUE(RunUntil([&] { return State(a) == 1; }, 1.0));
    EXPECT_EQ(a.ant->player.get(), p.player);
}

}  // namespace
}  // namespace player_test
