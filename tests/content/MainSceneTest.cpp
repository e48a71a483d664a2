// The main scene as the runner boots it, on a preference file: a fresh start writes nothing until
// the first save, and a second start on the same file resumes from the saved record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/TestEngine.h"
#include "content/MainScene.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/app/State.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/ActiveSplashUI.h"

namespace fs = std::filesystem;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
class MainSceneBoot : public ::testing::Test {
protected:
    QuietLog quiet;
    fs::path dir = fs::temp_directory_path() / ("beastbrew-main-" + std::to_string(::getpid()));
    std::string prefs = (dir / "prefs.json").string();
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Boots the main scene on the preference file and plays `seconds`; returns the loader's log.
    std::string Play(double seconds, int* level = nullptr) {
        engine::LogCapture log;
        {
            TestEngine t;
            t.engine().system<engine::Preferences>().Open(prefs);
            MainScene::RegisterAll();
            t.engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
            t.Seconds(seconds);
            EXPECT_NE(GameC::Instance(), nullptr);
            EXPECT_NE(MenuUI::Instance(), nullptr);
            EXPECT_TRUE(MenuUI::Instance()->activeSlashUI);
            if (level) *level = SLS::Data().Game.Level.Value();
            engine::Application::Quit();
        }
        std::string lines;
        for (auto& l : log.lines()) lines += l.text + "\n";
        return lines;
    }
};
}  // namespace

TEST_F(MainSceneBoot, TheFirstLevelStartSavesTheRecordAndTheNextRunResumesIt) {
    int level = 0;
    std::string first = Play(5, &level);
    EXPECT_NE(first.find("LevelManager - LoadLevel 1 as 1"), std::string::npos) << first;
    EXPECT_EQ(level, 1);
    {
        // The default level's start is the record's first change (no longer the first start).
        engine::PreferenceStore store(prefs);
        ASSERT_TRUE(store.HasKey("Data"));
        auto record = SaveLoadData::FromJson(store.GetString("Data"));
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->Game.FirstStart.Value());
        EXPECT_EQ(record->Game.TutorialStep.Value(), 0);
        // Progress made elsewhere (here: written into the file) is what the next run starts from.
        record->Game.Coins.SetValue(250);
        store.SetString("Data", record->ToJson());
        ASSERT_TRUE(store.Save());
    }
    std::string second = Play(3, &level);
    EXPECT_NE(second.find("LevelManager - LoadLevel 1 as 1"), std::string::npos) << second;
    engine::PreferenceStore store(prefs);
    auto record = SaveLoadData::FromJson(store.GetString("Data"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Game.Coins.Value(), 250);
    EXPECT_FALSE(record->Game.FirstStart.Value());
}
