// The application controller's start-up and the whole level cycle, on a small main scene built
// here (save component, UI root with the splash and the wave header, level loader, controller)
// and three level scenes whose orchestrator is a bare GameSceneBase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/Devices.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "game/app/GameC.h"
#include "game/app/LevelManager.h"
#include "game/app/MenuUI.h"
#include "game/app/States.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/LevelUI.h"

using engine::GameObject;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
// Counts its calls and then hands them on to the base, so the level behaves as usual. The counters
// are static because the scene builder makes the instance and the tests never hold a pointer to
// it.
struct LevelOrchestrator : GameSceneBase {
    static inline int inits = 0, starts = 0;
    void Init() override {
        ++inits;
        GameSceneBase::Init();
    }
    void StartScene() override {
        ++starts;
        GameSceneBase::StartScene();
    }
};

// Gives "none" while no state is current, which is the case before the first level is in.
std::string StateName() {
    State* s = State::CurState();
    return s ? s->ToString() : "none";
}

class GameFlow : public ::testing::Test {
protected:
    QuietLog quiet;
    // Declared before the engine, so it is destroyed after it and is still there while the engine
    // shuts down.
    engine::LogCapture log;
    std::vector<std::string> events;  // outlives the engine, whose shutdown still reports
    TestEngine t;
    GameC* game = nullptr;
    LevelManager* levels = nullptr;
    Kelvo::UI::ActiveSplashUI* splash = nullptr;

    void SetUp() override {
        // Static counters outlive a test, so each test has to start them from zero again.
        LevelOrchestrator::inits = LevelOrchestrator::starts = 0;
        for (int n = 1; n <= 3; ++n)
            t.engine().RegisterScene("Level_" + std::to_string(n), [](engine::Scene& s) {
                GameObject* root = s.CreateGameObject("GameScene");
                // The start-up test looks for this tag to tell whether a level scene is in yet.
                root->tag = "GameScene";
                root->AddComponent<LevelOrchestrator>();
            });
    }
    // Builds the main scene; `record` is the stored text to start from (empty: first launch).
    void Boot(const std::string& record = "", int wave = 0) {
        // The record has to be in the preferences before the save component is made and started,
        // or start-up would not see it.
        if (!record.empty()) engine::PlayerPrefs::SetString("Data", record);
        t.engine().BeginBuild();
        t.Create("SaveLoadSystem")->AddComponent<SaveLoadSystem>();
        GameObject* canvas = t.Create("Canvas");
        auto* menu = canvas->AddComponent<MenuUI>();
        splash = t.Create("Splash", canvas->transform())->AddComponent<Kelvo::UI::ActiveSplashUI>();
        menu->activeSlashUI = splash;
        auto* header = t.Create("LevelUI", canvas->transform())->AddComponent<Kelvo::UI::LevelUI>();
        header->AutoHideOnInit = true;
        menu->levelUI = header;
        GameObject* mask = t.Create("iPhoneMask", canvas->transform());
        menu->iPhoneMask = mask;
        levels = t.Create("LevelManager")->AddComponent<LevelManager>();
        // Matches the three scenes registered in SetUp. Levels past the last one wrap around: 3
        // plays as 3, 7 as 1 and 8 as 2.
        levels->MaxLevels = 3;
        game = t.Create("GameC")->AddComponent<GameC>();
        game->LevelManager = levels;
        game->Wave = wave;
        t.engine().EndBuild();
        // Subscribing this late misses nothing: "init" is raised only after the first frame, and
        // Boot runs no frame.
        game->OnInitComplite.Subscribe(this, [this] { events.push_back("init"); });
        game->OnLevelStart.Subscribe(this, [this](int l) { events.push_back("start " + std::to_string(l)); });
        game->OnLevelEnd.Subscribe(this, [this](LevelResult r) { events.push_back(std::string("end ") + ToString(r)); });
    }
    // Frames until the state machine reaches GamePlaingState again (at most `limit` frames).
    int FramesUntilPlaying(int limit = 600) {
        // A frame runs before each check, so a call made while already playing returns 1, not 0.
        // Running out of frames gives -1, which is why callers assert a result above 0.
        for (int i = 1; i <= limit; ++i) {
            t.Frame();
            if (StateName() == "GamePlaingState") return i;
        }
        return -1;
    }
    // Reads the save data in memory; what was written to the preferences has to be checked
    // separately.
    int Level() { return SLS::Data().Game.Level.Value(); }
    std::vector<std::string> LevelFinishes() {
        std::vector<std::string> out;
        // Each event is given as its JSON text, so a test can match the level and the result
        // together as one substring.
        for (auto& e : t.engine().system<engine::AnalyticsService>().SentNamed("level_finish")) out.push_back(e.ToJsonLine());
        return out;
    }
};
}  // namespace

TEST_F(GameFlow, StartUpCoversTheScreenAndLoadsTheFirstLevelOneFrameLater) {
    Boot();
    // Boot made the mask active, yet it is no longer found by name before any frame has run.
    EXPECT_FALSE(GameObject::Find("iPhoneMask"));
    EXPECT_FALSE(game->DebugState);
    t.Frame();  // GameC starts: the splash covers the screen, the level waits a frame
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_EQ(splash->color.a, 1.f);
    EXPECT_FALSE(game->LevelManager->gameObject()->scene()->FindWithTag("GameScene"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // One frame has already run above, so play begins on the third frame after Boot.
    EXPECT_EQ(FramesUntilPlaying(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "start 1"}));
    EXPECT_EQ(LevelOrchestrator::inits, 1);
    EXPECT_EQ(LevelOrchestrator::starts, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level_1");
    EXPECT_EQ(log.Count("LevelManager - LoadLevel 1 as 1"), 1);
    // The splash fades out over 1 s once the level is in.
    t.Seconds(0.9);
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    t.Seconds(0.2);
    EXPECT_FALSE(splash->gameObject()->activeSelf());
    EXPECT_EQ(t.engine().system<engine::AnalyticsService>().SentNamed("level_start").size(), 1u);
    // A fresh start wrote nothing.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Data"));
}

TEST_F(GameFlow, WinIncrementsTheLevelAndLoadsTheNextSceneAfterTheSplash) {
    // The saved level keeps counting while the scenes repeat: 7 plays on scene 1, and the win
    // makes it 8, which plays on scene 2.
    Boot(R"({"Game":{"Level":{"Value":7}}})");
    ASSERT_GT(FramesUntilPlaying(), 0);
    EXPECT_EQ(levels->curLevel, 1);  // level 7 on three scenes
    State::Start<WinState>();
    EXPECT_EQ(log.Count("WinState - OnStart"), 1);
    EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPattern::Warning), 1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Data"));  // saved at once
    State::Start<EndOfGame>(Params{{"LevelResult", LevelResult::Win}});
    EXPECT_EQ(Level(), 8);
    // The log line carries the level after the increment, while the analytics event below carries
    // the level just played, 7.
    EXPECT_EQ(log.Count("LevelEnd 8"), 1);
    EXPECT_EQ(LevelFinishes().size(), 1u);
    EXPECT_NE(LevelFinishes()[0].find(R"("level":7,"result":"Win")"), std::string::npos);
    // The splash fades in over 1 s; the level scene stays until it is opaque.
    t.Seconds(0.9);
    EXPECT_EQ(StateName(), "EndOfGame");
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Level_1"));
    // About 0.1 s of the fade is left, some 6 frames at 60 a second, and the wait after the unload
    // takes about as many again. The count should land a little above 12, and the bounds leave
    // room on both sides.
    const int frames = FramesUntilPlaying();
    EXPECT_GT(frames, 6);  // 0.1 s after the unload
    EXPECT_LT(frames, 20);
    EXPECT_EQ(log.Count("LevelManager - UnloadLevel 1"), 1);
    EXPECT_EQ(log.Count("LevelManager - LoadLevel 8 as 2"), 1);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Level_1"));
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Level_2"));
    EXPECT_EQ(events.back(), "start 8");
    EXPECT_EQ(LevelOrchestrator::starts, 2);
}

TEST_F(GameFlow, LoseAndRestartKeepTheLevelAndLoadTheSameSceneAgain) {
    Boot(R"({"Game":{"Level":{"Value":2}}})");
    ASSERT_GT(FramesUntilPlaying(), 0);
    State::Start<LoseState>();
    // LoseState waits for this call; EndOfGame is then current at once, without a frame in
    // between.
    game->Continue();  // the lose screen closed
    EXPECT_EQ(StateName(), "EndOfGame");
    ASSERT_GT(FramesUntilPlaying(), 0);
    EXPECT_EQ(Level(), 2);
    // The log counts run over the whole test: one load at start-up and one after the loss, then a
    // third after the restart.
    EXPECT_EQ(log.Count("LevelManager - LoadLevel 2 as 2"), 2);

    game->Restart();
    ASSERT_GT(FramesUntilPlaying(), 0);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(log.Count("LevelManager - LoadLevel 2 as 2"), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "start 2", "end Lose", "start 2", "end Restart", "start 2"}));
    // One restart reports the level finish twice, both with the same level.
    const auto finishes = LevelFinishes();
    // One finish comes from the loss and two from the restart. The analytics names differ from the
    // event names: Lose is sent as "fail" and Restart as "rest".
    ASSERT_EQ(finishes.size(), 3u);
    EXPECT_NE(finishes[0].find(R"("level":2,"result":"fail")"), std::string::npos);
    EXPECT_NE(finishes[1].find(R"("level":2,"result":"rest")"), std::string::npos);
    EXPECT_NE(finishes[2].find(R"("level":2,"result":"rest")"), std::string::npos);
}

TEST_F(GameFlow, QuittingOnTheWinScreenCountsTheLevelAndSaves) {
    Boot();
    ASSERT_GT(FramesUntilPlaying(), 0);
    State::Start<WinState>();
    // EndOfGame never runs here, so quitting itself has to move the level from 1 to 2 and store
    // it.
    engine::Application::Quit();
    EXPECT_EQ(Level(), 2);
    // Parsing the stored text shows that the new level reached the preferences and not just the
    // data in memory.
    auto stored = SaveLoadData::FromJson(engine::PlayerPrefs::GetString("Data"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Game.Level.Value(), 2);
}

TEST_F(GameFlow, EndOfGameReadsItsResultFromTheTable) {
    Boot();
    ASSERT_GT(FramesUntilPlaying(), 0);
    // No "LevelResult": lost; no table at all: the initial value, a win.
    State::Start<EndOfGame>(Params{});
    EXPECT_EQ(Level(), 1);
    ASSERT_GT(FramesUntilPlaying(), 0);
    State::Start<EndOfGame>();
    EXPECT_EQ(Level(), 2);
    // The list reads init, start 1, end Lose, start 1, end Win. The last entry is there although
    // no frame has run since EndOfGame was started, so the end is reported from within the start
    // of the state.
    EXPECT_EQ(events[2], "end Lose");
    EXPECT_EQ(events[4], "end Win");
}

TEST_F(GameFlow, StartWaveOverrideAndDeviceQuality) {
    struct Case {
        int wave;
        const char* sdk;
        int savedWave;
        int quality;
    };
    // Wave 0 means no override, so the saved wave 5 stays; wave 3 replaces it. The device levels
    // 28 and 29 lie on either side of the change in quality, from 0 to 3.
    for (Case c : {Case{0, "28", 5, 0}, Case{3, "29", 3, 3}}) {
        // Boot is not used: each case needs its own device level and stored wave in place before
        // start-up, and does without the level manager and the interface.
        TestEngine local;
        local.engine().system<engine::Settings>().Set("device.sdk_level", c.sdk);
        engine::PlayerPrefs::SetString("Data", R"({"Game":{"CurentWave":{"Value":5}}})");
        local.engine().BeginBuild();
        local.Create("SaveLoadSystem")->AddComponent<SaveLoadSystem>();
        auto* g = local.Create("GameC")->AddComponent<GameC>();
        g->Wave = c.wave;
        local.engine().EndBuild();
        local.Frame();
        EXPECT_EQ(SLS::Data().Game.CurentWave.Value(), c.savedWave) << c.wave;
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality) << c.sdk;
        EXPECT_EQ(GameC::getSDKInt(), std::stoi(c.sdk));
    }
}

TEST_F(GameFlow, AnUnknownDeviceLevelDoesNotStopTheStartUp) {
    // Not a number, so no level can be read from it; start-up logs that once and still goes on to
    // play.
    t.engine().system<engine::Settings>().Set("device.sdk_level", "unknown");
    Boot();
    EXPECT_GT(FramesUntilPlaying(), 0);
    EXPECT_EQ(log.Count("the device SDK level is unknown"), 1);
}

TEST_F(GameFlow, ALevelWithoutAGameSceneLeavesTheStateAsItWas) {
    // Registering the name again replaces the builder from SetUp, so the first level comes up
    // without the tagged object.
    t.engine().RegisterScene("Level_1", [](engine::Scene& s) { s.CreateGameObject("empty"); });
    Boot();
    // Well past the third frame, on which a complete level would be playing.
    t.Frame(10);
    // The level start is reported even though no state was entered.
    EXPECT_EQ(events, (std::vector<std::string>{"init", "start 1"}));
    EXPECT_EQ(State::CurState(), nullptr);
    EXPECT_EQ(game->LevelScene(), nullptr);
}

TEST_F(GameFlow, DebugOverlayDrawsWhileTheFlagIsSet) {
    Boot();
    t.Frame();
    // Set after the first frame and before the level is in, so the next frame draws the overlay
    // with no current state.
    game->DebugState = true;
    t.Frame();
    ASSERT_TRUE(engine::DebugGUI::lastLabel());
    EXPECT_EQ(engine::DebugGUI::lastLabel()->text, "No State FPS: 60");
    ASSERT_GT(FramesUntilPlaying(), 0);
    // One more frame, so the label is drawn with the playing state already current.
    t.Frame();
    EXPECT_EQ(engine::DebugGUI::lastLabel()->text, "GamePlaingState FPS: 60");
}

TEST_F(GameFlow, FinishStatePausesAboutThreeSecondsThenStopsTheSceneAndWins) {
    Boot();
    ASSERT_GT(FramesUntilPlaying(), 0);
    State::Start<FinishState>();
    // 2.9 s and then 0.2 s more put the two checks on either side of the 3 s pause.
    t.Seconds(2.9);
    EXPECT_EQ(StateName(), "FinishState");
    t.Seconds(0.2);
    EXPECT_EQ(StateName(), "WinState");
    // The level scene is only switched off, not unloaded: it can still be reached through the
    // controller while the win state is current.
    EXPECT_FALSE(game->LevelScene()->gameObject()->activeSelf());
}
