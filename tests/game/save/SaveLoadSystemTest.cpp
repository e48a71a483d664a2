#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TestEngine.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
class SaveSystem : public ::testing::Test {
protected:
    QuietLog quiet;
    TestEngine t;
    SaveLoadSystem* sls = nullptr;
    int writes = 0;

    // Builds the save component as a scene would: values first, then Awake loads the record.
    void Boot(float saveDelay = 1.f) {
        t.engine().BeginBuild();
        sls = t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        sls->saveDelay = saveDelay;
        t.engine().EndBuild();
        sls->OnSaved.Subscribe(this, [this] { ++writes; });
    }
    std::string Stored() const { return PlayerPrefs::GetString("Data"); }
    GameData& Game() { return SLS::Data().Game; }
};
}  // namespace

TEST_F(SaveSystem, FirstLaunchUsesDefaultsAndWritesNothingUntilTheFirstSave) {
    Boot();
    EXPECT_EQ(SaveLoadSystem::Instance(), sls);
    EXPECT_EQ(Game().Level.Value(), 1);
    t.Seconds(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    Game().Coins.SetValue(4);
    EXPECT_EQ(writes, 1);
    auto back = SaveLoadData::FromJson(Stored());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Game.Coins.Value(), 4);
}

TEST_F(SaveSystem, LoadingFillsTheRecordWithoutWriting) {
    PlayerPrefs::SetString("Data", R"({"Game":{"Coins":{"Value":250},"Level":{"Value":7}}})");
    Boot();
    EXPECT_EQ(Game().Coins.Value(), 250);
    EXPECT_EQ(Game().Level.Value(), 7);
    t.Seconds(2);
    EXPECT_EQ(Stored(), R"({"Game":{"Coins":{"Value":250},"Level":{"Value":7}}})");
}

TEST_F(SaveSystem, SettingAnEqualValueNeitherWritesNorNotifies) {
    Boot();
    int events = 0;
    Game().MakeBottels.OnValueChanged.Subscribe(this, [&](int) { ++events; });
    Game().MakeBottels.SetValue(0);
    SLS::Data().TutorialData.Passed.SetValue(SLS::Data().TutorialData.Passed.Value());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(events, 0);
}

TEST_F(SaveSystem, RequestsInsideAWindowFoldIntoOneTrailingWrite) {
    Boot();
    Game().Ant.SetValue(1);
    Game().Crab.SetValue(2);
    Game().Bron.SetValue(3);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(sls->needSave());
    auto first = SaveLoadData::FromJson(Stored());
    EXPECT_EQ(first->Game.Ant.Value(), 1);
    EXPECT_EQ(first->Game.Crab.Value(), 0);
    t.Frame(58);  // the window of 1 s is still open
    EXPECT_EQ(writes, 1);
    t.Frame(4);
    EXPECT_EQ(writes, 2);
    auto second = SaveLoadData::FromJson(Stored());
    EXPECT_EQ(second->Game.Bron.Value(), 3);
    t.Seconds(3);  // the trailing write opened a window of its own, with nothing to fold
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(sls->delay(), 0.f);
}

TEST_F(SaveSystem, ImmediateSaveInsideAWindowClearsThePendingWrite) {
    Boot();
    Game().Ant.SetValue(1);
    t.Frame(10);
    Game().Crab.SetValue(2);
    EXPECT_TRUE(sls->needSave());
    SLS::Save();
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(sls->needSave());
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Crab.Value(), 2);
    t.Seconds(3);
    EXPECT_EQ(writes, 2);
}

TEST_F(SaveSystem, ABoxChangeAfterTheImmediateSaveStillGetsItsTrailingWrite) {
    Boot();
    Game().Ant.SetValue(1);
    Game().Crab.SetValue(2);
    SLS::Save();
    Game().Bron.SetValue(5);
    EXPECT_EQ(writes, 2);
    t.Seconds(2);
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Bron.Value(), 5);
}

TEST_F(SaveSystem, TheWindowCountsGameTimeAndWaitsOutAPause) {
    Boot(0.5f);
    Game().Ant.SetValue(1);
    Game().Ant.SetValue(2);
    t.engine().SetTimeScale(0.f);
    t.Seconds(2);
    EXPECT_EQ(writes, 1);
    t.engine().SetTimeScale(1.f);
    t.Seconds(0.6);
    EXPECT_EQ(writes, 2);
}

TEST_F(SaveSystem, AnUnreadableTextIsKeptAsideAndAFreshRecordStarts) {
    engine::LogCapture log;
    PlayerPrefs::SetString("Data", R"({"Game":{"Coins":{"Value":"lots"}}})");
    // A text an earlier build kept inside the store leaves it too.
    PlayerPrefs::SetString("Data.unreadable", "older");
    Boot();
    EXPECT_EQ(Game().Coins.Value(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Data.unreadable"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Data.unreadable.2"));
    using Kept = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(PlayerPrefs::store().keptInMemory(),
              (Kept{{"Data.unreadable", "older"}, {"Data.unreadable", R"({"Game":{"Coins":{"Value":"lots"}}})"}}));
    EXPECT_EQ(log.Count("cannot be read (Game.Coins.Value: expected an integer, found string)"), 1) ;
    EXPECT_EQ(log.Count("its text is kept in memory"), 1);
    // The unreadable text itself stays where it was until the fresh record is first saved.
    EXPECT_EQ(Stored(), R"({"Game":{"Coins":{"Value":"lots"}}})");
    Game().Coins.SetValue(1);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 1);
}

// The unreadable text goes to a file of its own beside the preference file, so the saves that
// follow rewrite only the fresh record.
TEST_F(SaveSystem, AnUnreadableTextIsKeptInItsOwnFileBesideTheStore) {
    const fs::path dir = fs::temp_directory_path() / ("bb-sls-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    const std::string unreadable = R"({"Game":{"Coins":{"Value":"lots"}},"pad":")" + std::string(50000, 'p') + "\"}";
    {
        engine::PreferenceStore s(file);
        s.SetString("Data", unreadable);
        ASSERT_TRUE(s.Save());
    }
    t.engine().system<engine::Preferences>().Open(file);
    engine::LogCapture log;
    Boot();
    std::vector<fs::path> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.Data.unreadable-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), unreadable);
    EXPECT_EQ(log.Count("its text is kept in " + kept[0].string()), 1);
    Game().Coins.SetValue(3);
    t.Seconds(2);
    EXPECT_LT(fs::file_size(file), 5000u) << "the store holds only the fresh record";
    EXPECT_FALSE(PlayerPrefs::HasKey("Data.unreadable"));
    fs::remove_all(dir);
}

TEST_F(SaveSystem, TheFirstSaveComponentStaysTheInstance) {
    Boot();
    SaveLoadSystem* first = sls;
    Boot();
    EXPECT_EQ(SaveLoadSystem::Instance(), first);
}

TEST_F(SaveSystem, ClearStoresAFreshTextAndTheNextSaveRestoresTheRecord) {
    Boot();
    Game().Coins.SetValue(9);
    SLS::Clear();
    EXPECT_EQ(Stored(), SaveLoadData().ToJson());
    EXPECT_EQ(Game().Coins.Value(), 9);
    SLS::Save();
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 9);
}
