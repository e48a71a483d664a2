// The human body's hit points: bonuses from the potions made, bites, regeneration, death, the
// decision after death, and the win and lose events.
#include <gtest/gtest.h>

#include "PlayerTestWorld.h"
#include "StubOpponents.h"
#include "engine/input/Haptics.h"
#include "game/app/LoseState.h"
#include "game/app/State.h"
#include "game/app/WinState.h"
#include "game/ui/DeadPanel.h"

namespace player_test {
namespace {

// The fixture prepares the death panel and a prefab that counts floating numbers, but not the
// player. Tests call Ready() for that, because the potion count has to be in place before the body
// starts.
class Health : public ::testing::Test, public PlayerWorld {
protected:
    void SetUp() override {
        Floor();
        Build(te.engine(), [&] {
            GameObject* panel = te.Create("DeadPanel", menu->transform());
            dead = panel->AddComponent<DeadPanel>();
            panel->SetActive(false);
            menu->DeadPanel = dead;
            scene->PlusPlayer = Prefab{"PlusPlayer", [this](GameObject&) { ++numbers; }};
        });
    }
    // Sets the count first and then builds the player, so the body begins with the raised maximum:
    // Ready(25) gives 125 hit points.
    PlayerRig Ready(int bottles = 0) {
        Game().MakeBottels.SetValue(bottles);
        PlayerRig r = MakePlayer({0, kStand, 0});
        te.Frame();
        return r;
    }
    DeadPanel* dead = nullptr;
    int numbers = 0;
};

TEST(HealthBonuses, PotionsMadeRaiseHitPointsChopDamageAndRegeneration) {
    struct Case {
        int bottles;
        float maxHp, chop, regen;
    };
    // Each potion adds one hit point, every full ten add one to the chop and every full hundred
    // add one to regeneration; remainders are dropped. So 9 gives 109 and still a chop of 10, 25
    // gives 125 and 12, and 250 gives 350, 35 and 2.
    const Case cases[] = {{0, 100, 10, 0}, {9, 109, 10, 0}, {25, 125, 12, 0}, {100, 200, 20, 1}, {250, 350, 35, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottles);
        // A world per case, since the bonuses are checked on a body that starts with the given
        // count.
        PlayerWorld w;
        w.Floor();
        w.Game().MakeBottels.SetValue(c.bottles);
        PlayerRig r = w.MakePlayer({0, kStand, 0});
        StillMonster* m = nullptr;
        Build(w.te.engine(), [&] { m = MakeOpponent<StillMonster>(w.te.scene(), "M", {1, 0, 0}); });
        w.te.Frame(4);
        EXPECT_FLOAT_EQ(r.body->MaxHitPoints(), c.maxHp);
        EXPECT_FLOAT_EQ(r.body->curentHP, c.maxHp);
        EXPECT_EQ(r.hpText->text, std::to_string(static_cast<int>(c.maxHp)));
        EXPECT_FLOAT_EQ(r.body->regeneratePercent, c.regen);
        r.humanAnimator->FireEvent("Bit");
        ASSERT_EQ(m->chops.size(), 1u);
        EXPECT_FLOAT_EQ(m->chops[0], c.chop);
    }
}

TEST_F(Health, ABiteOfTheRemainingHitPointsKillsPausesAndOpensTheDeathPanelOnce) {
    PlayerRig r = Ready();
    Haptics::ClearRecord();
    r.body->SetDamage(40.f);
    EXPECT_EQ(r.hpText->text, "60");
    EXPECT_EQ(numbers, 1);
    EXPECT_FLOAT_EQ(r.hpBar->fillAmount(), 0.6f);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Light), 1);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Heavy), 1);
    // Exactly what is left, so reaching 0 is already death; it need not go below.
    r.body->SetDamage(60.f);
    EXPECT_FLOAT_EQ(r.body->curentHP, 0.f);
    EXPECT_EQ(r.hpText->text, "0");
    EXPECT_EQ(numbers, 1) << "no floating number for the lethal bite";
    EXPECT_TRUE(r.body->isDead);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(dead->gameObject()->activeSelf());
    // Hidden by hand, so that a second opening would show up in the last check.
    dead->gameObject()->SetActive(false);
    r.body->SetDamage(10.f);
    EXPECT_FLOAT_EQ(r.body->curentHP, 0.f) << "damage while dead is ignored";
    EXPECT_FALSE(dead->gameObject()->activeSelf());
}

TEST_F(Health, ReviveRestoresTheFullMaximumAndAcceptedDeathEndsAtTheStart) {
    PlayerRig r = Ready(25);
    const Vector3 home = r.player->startPos;
    r.body->SetDamage(200.f);
    ASSERT_TRUE(r.body->isDead);
    // The event carries whether death was accepted: false revives on the spot with the full 125,
    // true starts the dying animation and leads home when it ends.
    scene->DeadResult.Raise(false);
    EXPECT_FLOAT_EQ(r.body->curentHP, 125.f);
    EXPECT_EQ(r.hpText->text, "125");
    EXPECT_FLOAT_EQ(r.hpBar->fillAmount(), 1.f);
    EXPECT_FALSE(r.body->isDead);
    EXPECT_EQ(Time::timeScale(), 1.f);

    r.body->SetDamage(500.f);
    ASSERT_EQ(Time::timeScale(), 0.f);
    LogCapture log;
    scene->DeadResult.Raise(true);
    EXPECT_TRUE(log.Contains("StartDead"));
    EXPECT_TRUE(log.Contains("DEAD"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(r.player->Stop);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 66);
    // Moved away from the start, so that the return on FinishDead is a real move.
    r.player->transform()->SetPosition({8, kStand, 8});
    r.humanAnimator->FireEvent("FinishDead");
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), home), 1e-4f);
    EXPECT_FALSE(r.player->Stop);
    EXPECT_FALSE(r.body->isDead);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 0);
    EXPECT_FLOAT_EQ(r.body->curentHP, 125.f);
}

TEST_F(Health, RegenerationWaitsAfterDamageThenAddsFrameTimeUpToTheMaximum) {
    PlayerRig r = Ready();
    te.Seconds(4.0);  // past the start delay, at full health
    r.body->SetDamage(2.f);
    // The wait after damage is about 3 s, so nothing is added by 2.9 s. One second later roughly
    // 0.9 has come back at one point per second, about 98.9, which explains the bounds of 98.5 and
    // 99.5.
    te.Seconds(2.9);
    EXPECT_FLOAT_EQ(r.body->curentHP, 98.f) << "no regeneration within the interval";
    te.Seconds(1.0);
    EXPECT_GT(r.body->curentHP, 98.5f);
    EXPECT_LT(r.body->curentHP, 99.5f);
    te.Seconds(2.0);
    EXPECT_GE(r.body->curentHP, 100.f);
    // The gain of the last frame is not clipped, so the value may end slightly over 100. Two
    // frames' worth is the margin allowed, and the second after it must add nothing more.
    EXPECT_LT(r.body->curentHP, 100.f + 2.f * static_cast<float>(testing_support::TestEngine::kFrame));
    const float settled = r.body->curentHP;
    te.Seconds(1.0);
    EXPECT_FLOAT_EQ(r.body->curentHP, settled);
}

TEST_F(Health, ANewPotionCountUpdatesTheBarAtOnceButNotTheText) {
    PlayerRig r = Ready();
    r.body->SetDamage(50.f);
    Game().MakeBottels.SetValue(25);
    // The maximum rises from 100 to 125 while the hit points stay at 50, so the bar drops from 0.5
    // to 0.4.
    EXPECT_FLOAT_EQ(r.hpBar->fillAmount(), 50.f / 125.f);
    EXPECT_EQ(r.hpText->text, "50");
    EXPECT_FLOAT_EQ(r.body->damagPercent, 2.f);
    EXPECT_FLOAT_EQ(r.body->hpPercent, 25.f);
}

TEST_F(Health, TheHiddenBodyCannotBeBittenInMonsterForm) {
    PlayerRig r = Ready();
    r.player->FinishTransform({ResType::Ant});
    ASSERT_FALSE(r.body->gameObject()->activeSelf());
    // Far more than the 100 available, so a hidden body that listened to damage would certainly
    // die and pause the game.
    r.body->SetDamage(500.f);
    EXPECT_FLOAT_EQ(r.body->curentHP, 100.f);
    EXPECT_FALSE(r.body->isDead);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Health, TheMonsterBodysDeathDecisionAlsoReachesTheHiddenHumanBody) {
    PlayerRig r = Ready();
    r.player->FinishTransform({ResType::Ant});
    LogCapture log;
    scene->DeadResult.Raise(true);
    // A count of one rules out both a deaf body and one that handles the decision twice.
    EXPECT_EQ(log.Count("StartDead"), 1) << "the lifelong subscription only, while hidden";
    EXPECT_TRUE(r.player->Stop);
}

TEST_F(Health, WinThenLoseKeepsTheWinAndLoseAloneLoses) {
    {
        PlayerRig r = Ready();
        r.humanAnimator->FireEvent("Win");
        EXPECT_TRUE(r.body->winer);
        EXPECT_NE(dynamic_cast<WinState*>(State::CurState()), nullptr);
        EXPECT_EQ(r.humanAnimator->GetInteger("state"), 2);
        EXPECT_TRUE(r.rb->isKinematic);
        r.humanAnimator->FireEvent("Lose");
        EXPECT_NE(dynamic_cast<WinState*>(State::CurState()), nullptr);
        EXPECT_EQ(r.humanAnimator->GetInteger("state"), 2);
    }
    // A new world and body, because winer is already set on the first one and would keep Lose from
    // taking effect.
    PlayerWorld w;
    w.Floor();
    PlayerRig r = w.MakePlayer({0, kStand, 0});
    w.te.Frame();
    r.humanAnimator->FireEvent("Lose");
    EXPECT_NE(dynamic_cast<LoseState*>(State::CurState()), nullptr);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 3);
}

TEST_F(Health, ABiteShowsItsDamageInAFloatingNumberAboveTheBody) {
    PlayerRig r = Ready();
    // Replaces the counting prefab with one that carries real text, so the number's content and
    // starting place can be read.
    scene->PlusPlayer = NumberTemplate("PlusPlayer");
    r.body->SetDamage(12.5f);
    GameObject* number = te.scene().Find("PlusPlayer");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<Text>()->text, "12.5");
    const Vector3 above = r.body->transform()->position() + Vector3(0, 2, 0);
    // Created there; its rise has begun in the same call.
    EXPECT_LT(Vector3::Distance(number->GetComponent<Plus>()->start, above), 1e-4f);
    EXPECT_EQ(r.hpText->text, "87") << "hit points shown truncated";
}

}  // namespace
}  // namespace player_test
