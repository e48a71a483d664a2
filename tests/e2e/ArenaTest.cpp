// The arena half end to end through the joystick and the on-screen buttons: from a fresh save
// through the tutorial to the end of stage 2; a death in the arena declined for want of an
// advertisement and one revived by watching it; and the game closed during a wave's countdown and
// opened again, its wave still complete and its chest still taking the monster body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DesignValues.h"
#include "content/LevelArena.h"
#include "content/LevelFarm.h"
#include "content/LevelLayout.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/world/Chest.h"
#include "game/world/GameScene.h"

using e2e::E2eFiles;
using e2e::GameSession;
using engine::AdsMediationService;
using engine::AnalyticsService;
using engine::EventRecord;

namespace {

GameData& Game() { return GameSession::Game(); }

std::string Text(const EventRecord& r, const char* key) {
    const engine::EventValue* v = r.parameters.Find(key);
    if (!v) return "";
    if (const int* i = std::get_if<int>(v)) return std::to_string(*i);
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    return "?";
}

// The stage reports in the order sent, as "start 1", "finish 1 win", ...
std::vector<std::string> StageReports(engine::Engine& e) {
    std::vector<std::string> out;
    for (const EventRecord& r : e.system<AnalyticsService>().sent()) {
        if (r.name == "stage_start") out.push_back("start " + Text(r, "stage_number"));
        if (r.name == "stage_finish") out.push_back("finish " + Text(r, "stage_number") + " " + Text(r, "result"));
    }
    return out;
}

// A record in the middle of the game: the tutorial done, `wave` waves behind, one spider potion
// installed in slot 0 (so the bot can transform at once), and a level whose factor multiplies the
// enemies' damage.
std::string MidGameRecord(int level, int wave) {
    return R"({"Game":{"Level":{"Value":)" + std::to_string(level) + R"(},"CurentWave":{"Value":)" + std::to_string(wave) +
           R"(},"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},"MakeBottels":{"Value":3},)"
           R"("CanShowAds":{"Value":true},"SetStation":[1,0,0,0]}})";
}

void NoAdvertisements(engine::Engine& e) { e.system<AdsMediationService>().behaviour.fillRate = 0.0; }
void AdvertisementsAlways(engine::Engine& e) { e.system<AdsMediationService>().behaviour.fillRate = 1.0; }

}  // namespace

TEST(Arena, FromAFreshSaveThroughTheTutorialToTheEndOfStageTwo) {
    E2eFiles files("stages");
    GameSession s(files.prefs());
    // Stage 2 is the waves 2 and 3 (the default stage lengths 1, 2, 3, ...): done when wave 4 is next.
    ASSERT_TRUE(s.PlayUntil([] { return Game().CurentWave.Value() == 3; }, 900)) << "wave " << Game().CurentWave.Value();
    s.SettleSaves();

    EXPECT_EQ(s.steps(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14}));
    for (const char* m : {"收集10个蜘蛛零件", "返回基地制作药水", "获取药水", "将药水安装到机器", "上去改造 ", "打开大门", "消灭10只蝎子",
                          "波次 1 完成", "波次 2 完成", "波次 3 完成"})
        EXPECT_TRUE(s.Seen(m)) << m;
    EXPECT_EQ(StageReports(s.engine()),
              (std::vector<std::string>{"start 1", "finish 1 win", "start 2", "finish 2 win", "start 3", "finish 3 win"}));

    // Gate 0 was paid in full with coins and opened the scorpion zone, whose parts were brewed.
    auto stored = files.Stored();
    ASSERT_TRUE(stored);
    const GameData& g = stored->Game;
    EXPECT_TRUE(g.Gates[0]);
    EXPECT_EQ(g.GateCoin[0], DesignValues::Defaults().gateCosts[0]);
    EXPECT_TRUE(g.OpenRes[1]);
    EXPECT_TRUE(g.ReceptionPoints[1] && g.StationPoints[1]) << "the camera tour after stage 1 opened point and slot 1";
    EXPECT_FALSE(g.Tutor.Value()) << "a scorpion potion ends the tutorial";
    EXPECT_TRUE(g.CanShowAds.Value());
    EXPECT_EQ(g.CurentWave.Value(), 3);
    EXPECT_EQ(g.WaveCount.Value(), 0);
    EXPECT_FALSE(g.FinishWave.Value());
    EXPECT_GE(g.MakeBottels.Value(), 3);
}

TEST(Arena, ADeathWithoutAnAdvertisementIsAcceptedAndOneWatchedRevives) {
    // A weak monster (one spider potion) against the wave of the boss charger, at a level where
    // enemies hit four times as hard.
    constexpr int kBossWave = 5;
    constexpr int kHardLevel = 40;
    AutoPilot::Options askForRevive;
    askForRevive.revive = 1.0;
    {
        E2eFiles files("death");
        files.Store(MidGameRecord(kHardLevel, kBossWave));
        GameSession s(files.prefs(), 1, NoAdvertisements, askForRevive);
        const BotEyes& eyes = s.pilot().eyes();
        ASSERT_TRUE(s.PlayUntil([&] { return eyes.InMonsterForm(); }, 60));
        ASSERT_TRUE(s.PlayUntil([] { return BotEyes::FormShown("DeadPanel"); }, 240)) << "the weak monster falls";
        EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the game pauses under the death panel";
        EXPECT_TRUE(GameSession::PlayerController()->ModelMonster->isDead);
        // The bot asks for the revive; with no advertisement ready that is the death.
        ASSERT_TRUE(s.PlayUntil([&] { return !eyes.InMonsterForm(); }, 30));
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FALSE(BotEyes::FormShown("DeadPanel"));
        const engine::Vector3 at = eyes.PlayerPosition();
        EXPECT_EQ(LevelLayout::ZoneOf(at), LevelLayout::Zone::Base) << "back at the base start";
        const auto reports = StageReports(s.engine());
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), "finish " + std::to_string(kBossWave + 1) + " Lose");
        EXPECT_EQ(s.engine().system<AdsMediationService>().loadRequests(engine::AdFormat::Rewarded, AdsHelper::Instance()->rewardedAdUnitId) > 0, true);
    }
    {
        E2eFiles files("revive");
        files.Store(MidGameRecord(kHardLevel, kBossWave));
        GameSession s(files.prefs(), 1, AdvertisementsAlways, askForRevive);
        const BotEyes& eyes = s.pilot().eyes();
        ASSERT_TRUE(s.PlayUntil([&] { return eyes.InMonsterForm(); }, 60));
        ASSERT_TRUE(s.PlayUntil([] { return BotEyes::FormShown("DeadPanel"); }, 240));
        PlayerBodyMonster* monster = GameSession::PlayerController()->ModelMonster.get();
        // The advertisement plays with the game paused; its reward brings the body back.
        ASSERT_TRUE(s.PlayUntil([&] { return !BotEyes::AdOnScreen() && !monster->isDead; }, 60));
        EXPECT_TRUE(eyes.InMonsterForm());
        EXPECT_FLOAT_EQ(monster->curentHP, monster->maxHp) << "revived with full health";
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(AdsHelper::Instance()->RewardedPlacement, "Full Hp");
        for (const auto& r : StageReports(s.engine())) EXPECT_EQ(r.find("Lose"), std::string::npos) << r;
    }
}

TEST(Arena, ClosedDuringTheCountdownTheWaveStaysCompleteAndItsChestStillOpens) {
    E2eFiles files("countdown");
    {
        GameSession s(files.prefs());
        ASSERT_TRUE(s.PlayUntil([&] { return s.pilot().eyes().Countdown(); }, 300));
        EXPECT_TRUE(s.Seen("波次 1 完成"));
    }  // closed while the countdown runs
    auto stored = files.Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Game.FinishWave.Value());
    EXPECT_EQ(stored->Game.CurentWave.Value(), 0);
    EXPECT_EQ(stored->Game.WaveCount.Value(), LevelArena::Waves()[0].kills);

    GameSession s(files.prefs());
    s.Idle(1.0);
    GameScene* scene = GameSession::Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->FinishWave);
    EXPECT_EQ(scene->lostMonster, 0);
    EXPECT_EQ(scene->MonstersOnScene, 0) << "a complete wave fields no enemies";
    ::Chest* chest = scene->Chest.get();
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->isOpen);
    // The bot farms, brews and transforms again, walks to the chest, and it offers itself.
    ASSERT_TRUE(s.PlayUntil([] { return BotEyes::FormShown("ChestPanel"); }, 300));
    ASSERT_TRUE(s.PlayUntil([&] { return chest->isOpen; }, 30));
    ASSERT_TRUE(s.PlayUntil([] { return Game().CurentWave.Value() == 1; }, 30)) << "the countdown runs and wave 2 comes";
    EXPECT_FALSE(Game().FinishWave.Value());
}
