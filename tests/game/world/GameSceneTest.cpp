/*
 * The wave tests play GameScene from outside: they make waves, start the level, report kills and
 * call TeleportNewZone, then step time and read the scene, the saved game data and the UI. Killing
 * a wave's last monster completes it, the teleport call starts the countdown, and a short switch
 * after it brings in the next wave. The waits depend on that sequence: 4.1 s after the call the
 * scene is inside the switch, and by 4.5 s the next wave is running. Stored values and waves are
 * set before the level starts, and restart tests build a second World from the text Close
 * returned.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

using namespace world_test;

namespace {
// Starts the level as the application controller does, then lets one frame pass (the calls the
// tests make stand for calls made from inside a frame).
void StartLevel(World& w) {
    w.scene->Init();
    w.scene->StartScene();
    w.t.Frame();
}

void Kill(World& w, int n, bool boss = false) {
    for (int i = 0; i < n; ++i) w.scene->MinusMonster(boss);
}

// The countdown label's texts, in the order shown, until it is hidden.
std::vector<std::string> WatchCountdown(World& w) {
    std::vector<std::string> seen;
    // The cap of 600 frames ends the loop if the label stays up, so a stuck countdown fails the
    // caller's checks instead of hanging the test.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        if (!w.cd->gameObject()->activeSelf()) break;
        // The text is read before the frame advances, so the first one is caught. A text that
        // stays for many frames is stored once, but one that came back later would be listed
        // again.
        if (seen.empty() || seen.back() != w.cd->text) seen.push_back(w.cd->text);
        w.t.Frame();
    }
    return seen;
}
}  // namespace

TEST(GameScene, CountsKillsCompletesTheWaveOnceAndKeepsCountingAfterIt) {
    World w;
    w.MakeWaves({2, 3});
    StartLevel(w);
    int completions = 0;
    w.scene->FinishWaveComplite.Subscribe(&completions, [&] { ++completions; });
    EXPECT_EQ(w.scene->lostMonster, 2);

    Kill(w, 1);
    // The two counters run in opposite directions: with a wave of 2, one kill leaves lostMonster
    // at 1 and raises the saved WaveCount to 1.
    EXPECT_EQ(w.scene->lostMonster, 1);
    EXPECT_EQ(w.Game().WaveCount.Value(), 1);
    EXPECT_FALSE(w.MessageShown());
    EXPECT_FALSE(w.scene->FinishWave);

    Kill(w, 1);
    EXPECT_EQ(w.scene->lostMonster, 0);
    EXPECT_EQ(w.Message(), "波次 1 完成");
    EXPECT_TRUE(w.scene->FinishWave);
    EXPECT_TRUE(w.Game().FinishWave.Value());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(w.lostPanel->gameObject()->activeSelf());

    // Emptied so that a second completion message, if the extra kill caused one, would show up in
    // the check below.
    w.massageText->text.clear();
    Kill(w, 1);
    // A kill after completion still counts: 2 - 3 = -1. Completion must therefore not fire again
    // just because the counter is at or below zero.
    EXPECT_EQ(w.scene->lostMonster, -1);
    EXPECT_EQ(w.Game().WaveCount.Value(), 3);
    EXPECT_FALSE(w.lostPanel->gameObject()->activeSelf());
    EXPECT_EQ(w.Message(), "");
    EXPECT_EQ(completions, 1);
}

TEST(GameScene, CountdownShowsThreeTwoOneZeroThenTheNextWaveStartsAQuarterSecondLater) {
    World w;
    auto waves = w.MakeWaves({1, 3});
    StartLevel(w);
    EXPECT_TRUE(waves[0]->activeSelf());
    Kill(w, 1);
    w.scene->TeleportNewZone();
    EXPECT_EQ(WatchCountdown(w), (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_FALSE(w.cd->gameObject()->activeSelf());
    // The countdown has ended: the wave is no longer complete, its kills are reset.
    EXPECT_FALSE(w.scene->FinishWave);
    EXPECT_FALSE(w.Game().FinishWave.Value());
    EXPECT_EQ(w.Game().WaveCount.Value(), 0);
    EXPECT_EQ(w.scene->curentWave, 0);
    // 0.2 s falls short of the quarter second and 0.2 + 0.1 = 0.3 s passes it, so the two checks
    // enclose the moment the wave number advances.
    w.t.Seconds(0.2);
    EXPECT_EQ(w.scene->curentWave, 0);
    w.t.Seconds(0.1);
    EXPECT_EQ(w.scene->curentWave, 1);
    EXPECT_EQ(w.Game().CurentWave.Value(), 1);
    EXPECT_FALSE(waves[0]->activeSelf());
    EXPECT_TRUE(waves[1]->activeSelf());
    EXPECT_EQ(w.scene->lostMonster, 3);
    EXPECT_FALSE(w.scene->Switching());
}

TEST(GameScene, WavesWrapAroundWhileTheWaveNumberKeepsCounting) {
    std::string stored;
    {
        World w;
        // No level is started in this World. It only puts wave 4 into the record, so that the next
        // one begins at the last of its five waves.
        w.Game().CurentWave.SetValue(4);
        stored = w.Close();
    }
    World w(stored);
    auto waves = w.MakeWaves({1, 1, 1, 1, 2});
    StartLevel(w);
    EXPECT_TRUE(waves[4]->activeSelf());
    EXPECT_EQ(w.scene->lostMonster, 2);
    Kill(w, 2);
    // The announced number is one above the stored one: wave 4 is shown as 5.
    EXPECT_EQ(w.Message(), "波次 5 完成");
    w.scene->TeleportNewZone();
    w.t.Seconds(4.5);
    EXPECT_EQ(w.scene->curentWave, 5);
    EXPECT_EQ(w.Game().CurentWave.Value(), 5);
    // The wave number goes on to 5 while the index into the five waves wraps: 5 modulo 5 is 0.
    EXPECT_EQ(w.scene->WaveIndex(), 0);
    EXPECT_TRUE(waves[0]->activeSelf());
    EXPECT_FALSE(waves[4]->activeSelf());
    EXPECT_EQ(w.scene->lostMonster, 1);
}

TEST(GameScene, ABossWaveAddsExactlyOneToTheBossCountAtTheSwitch) {
    World w;
    w.MakeWaves({3, 1});
    StartLevel(w);
    // Two boss kills in one wave tell a count per wave from a count per kill, which would end at
    // 2. Until the switch only the scene's Boss flag records them.
    Kill(w, 2, true);
    Kill(w, 1);
    EXPECT_TRUE(w.scene->Boss);
    EXPECT_EQ(w.Game().Boss.Value(), 0);
    w.scene->TeleportNewZone();
    w.t.Seconds(4.5);
    EXPECT_EQ(w.Game().Boss.Value(), 1);
    EXPECT_FALSE(w.scene->Boss);
    EXPECT_FALSE(w.bossIcon->activeSelf());
    // The second wave has no boss, so the saved count stays at 1. It would reach 2 if the flag had
    // survived the first switch.
    Kill(w, 1);
    w.scene->TeleportNewZone();
    w.t.Seconds(4.5);
    EXPECT_EQ(w.Game().Boss.Value(), 1);
}

TEST(GameScene, RestartRules) {
    // Where the game is closed decides what the next launch finds.
    struct Case {
        const char* when;
        int killsBeforeClose;
        bool teleport;
        double secondsAfter;
        bool finishWave;
        int lostMonster;
        int wave;
    };
    // Worked through for waves of 3 and 4: one kill leaves 2 monsters to resume with. A completed
    // wave stays completed up to the end of the countdown, inside the switch the full 3 are back,
    // and after it the second wave waits with 4.
    const std::vector<Case> cases = {
        {"mid-wave", 1, false, 0, false, 2, 0},
        {"complete", 3, false, 0, true, 0, 0},
        {"during the countdown", 3, true, 2.0, true, 0, 0},
        // The kill count was reset and the wave number not yet advanced: the wave starts over.
        {"during the switch", 3, true, 4.1, false, 3, 0},
        {"after the switch", 3, true, 4.5, false, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        std::string stored;
        {
            World w;
            w.MakeWaves({3, 4});
            StartLevel(w);
            Kill(w, c.killsBeforeClose);
            if (c.teleport) w.scene->TeleportNewZone();
            w.t.Seconds(c.secondsAfter);
            stored = w.Close();
        }
        World w(stored);
        auto waves = w.MakeWaves({3, 4});
        StartLevel(w);
        EXPECT_EQ(w.scene->FinishWave, c.finishWave);
        EXPECT_EQ(w.scene->lostMonster, c.lostMonster);
        EXPECT_EQ(w.scene->curentWave, c.wave);
        EXPECT_TRUE(waves[static_cast<size_t>(c.wave)]->activeSelf());
        // A launch does not resume a switch that was under way when the game closed.
        EXPECT_FALSE(w.scene->Switching());
    }
}

TEST(GameScene, FirstStartLeavesSpawningOffUntilTheFirstPotion) {
    struct Case {
        bool firstStart;
        bool tutor;
        bool canSpawn;
        bool canShowAds;
    };
    // Spawning is off only when both flags are set, while CanShowAds is the opposite of the tutor
    // flag in all four rows.
    const std::vector<Case> cases = {
        {true, true, false, false},
        {false, true, true, false},
        {true, false, true, true},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("first start ") + (c.firstStart ? "yes" : "no") + ", tutor " + (c.tutor ? "yes" : "no"));
        std::string stored;
        {
            World w;
            w.Game().FirstStart.SetValue(c.firstStart);
            w.Game().Tutor.SetValue(c.tutor);
            stored = w.Close();
        }
        World w(stored);
        w.MakeWaves({1});
        StartLevel(w);
        EXPECT_EQ(w.scene->CanSpawn, c.canSpawn);
        EXPECT_EQ(w.scene->CanShowAds, c.canShowAds);
        EXPECT_EQ(w.Game().CanShowAds.Value(), c.canShowAds);
        // Starting the level clears the flag in each case, so the following launch no longer
        // counts as the first.
        EXPECT_FALSE(w.Game().FirstStart.Value());
    }
}

TEST(GameScene, ASecondChestCallDuringTheCountdownDoesNotAdvanceTwoWaves) {
    World w;
    w.MakeWaves({1, 1, 1});
    StartLevel(w);
    Kill(w, 1);
    w.scene->TeleportNewZone();
    w.t.Seconds(1);
    w.scene->TeleportNewZone();  // during the countdown
    w.t.Seconds(3.1);
    // This is 1 + 3.1 = 4.1 s after the first call. Had the second call restarted the countdown,
    // it would still be running here and the switch would not have begun.
    ASSERT_TRUE(w.scene->Switching());
    w.scene->TeleportNewZone();  // during the switch
    // Long enough for another whole countdown and switch, so a wave queued by either extra call
    // would show as wave 2.
    w.t.Seconds(6);
    EXPECT_EQ(w.scene->curentWave, 1);
    EXPECT_EQ(w.Game().CurentWave.Value(), 1);
}

TEST(GameScene, StoppingTheSceneEndsTheCountdownAndHidesItsLabel) {
    World w;
    w.MakeWaves({1, 1});
    StartLevel(w);
    Kill(w, 1);
    w.scene->TeleportNewZone();
    w.t.Seconds(1);
    w.scene->StopScene();
    EXPECT_FALSE(w.level->activeSelf());
    EXPECT_FALSE(w.cd->gameObject()->activeSelf());
    // Longer than the countdown and the switch together, so a countdown that outlived StopScene
    // would have advanced the wave by now. The wave stays complete because that flag is cleared
    // only when the countdown ends.
    w.t.Seconds(5);
    EXPECT_EQ(w.scene->curentWave, 0);
    EXPECT_TRUE(w.Game().FinishWave.Value());
}

TEST(GameScene, EndOfAStageRestartsTheAdCooldownAndClearsTheNewStageFlag) {
    struct Case {
        int wave;  // with the default stage lengths, waves 0 and 2 end a stage, wave 1 does not
        bool adsAllowed;
        bool newStage;
        bool timerRestarted;
    };
    // Within a stage nothing touches the cooldown unless interstitials are allowed ("New zone").
    const std::vector<Case> cases = {{0, false, true, true}, {2, false, true, true}, {1, false, false, false},
                                     {1, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + (c.adsAllowed ? ", ads" : ""));
        World w;
        AdsHelper* ads = w.MakeAds();
        w.Game().CurentWave.SetValue(c.wave);
        w.MakeWaves({1, 1, 1, 1});
        StartLevel(w);
        // Set after StartLevel because the start assigns CanShowAds itself and would overwrite an
        // earlier value.
        w.scene->CanShowAds = c.adsAllowed;
        Kill(w, 1);
        w.scene->TeleportNewZone();
        w.t.Seconds(4.1);
        EXPECT_EQ(w.stages->NewStage, c.newStage);
        w.t.Seconds(0.4);
        EXPECT_EQ(w.scene->curentWave, c.wave + 1);
        // Cleared when a stage ended; within a stage the track sets it again for the stage's last wave.
        EXPECT_EQ(w.stages->NewStage, c.wave + 1 == 2);
        // kMinDateTime is the timer's untouched value, so any other value means that the cooldown
        // was restarted.
        EXPECT_EQ(ads->interstitialTimer != AdsHelper::kMinDateTime, c.timerRestarted);
    }
}

TEST(GameScene, DeathDecisionReachesEveryListener) {
    World w;
    std::vector<bool> heard;
    w.scene->Dead(true);  // no listener: nothing happens
    // Subscribed after the first call, so a decision replayed to late listeners would appear as an
    // extra leading true.
    w.scene->DeadResult.Subscribe(&heard, [&](bool b) { heard.push_back(b); });
    w.scene->Dead(false);
    w.scene->Dead(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(GameScene, OnlyTheEndOfTheFirstStageToursTheCameraToTheSecondReceptionPoint) {
    struct Case {
        int wave;
        bool tour;
    };
    // Wave 0 ends stage 1 (curentWave becomes 1); wave 2 ends stage 2; wave 1 stays in stage 2.
    for (const Case& c : {Case{0, true}, Case{2, false}, Case{1, false}}) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        World w;
        w.MakeStation(4);
        w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        PointParts second = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = 500});
        w.Game().CurentWave.SetValue(c.wave);
        // Step 10 is the one the tour moves on from. The other two cases start from it as well,
        // which shows that the wave change alone does not advance the tutorial.
        w.Game().TutorialStep.SetValue(10);
        w.MakeWaves({1, 1, 1, 1});
        StartLevel(w);
        Kill(w, 1);
        w.scene->TeleportNewZone();
        w.t.Seconds(4.5);
        EXPECT_EQ(w.player->Stop, c.tour);  // the player is frozen while the camera tours
        EXPECT_EQ(second.point->IsOpen, c.tour);
        EXPECT_EQ(w.Slot(1)->IsOpen, c.tour);
        // The second wait lets the tour finish: only then is the player released and the tutorial
        // step checked.
        w.t.Seconds(4.5);
        EXPECT_EQ(w.Game().TutorialStep.Value(), c.tour ? 11 : 10);
        EXPECT_FALSE(w.player->Stop);
        EXPECT_TRUE(w.scene->Camera->Look);
    }
}
