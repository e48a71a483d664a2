#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/save/RecordLimits.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

using engine::PlayerPrefs;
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
    PlayerPrefs::SetString("Data.unreadable", "older");
    Boot();
    EXPECT_EQ(Game().Coins.Value(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("Data.unreadable"), "older");
    EXPECT_EQ(PlayerPrefs::GetString("Data.unreadable.2"), R"({"Game":{"Coins":{"Value":"lots"}}})");
    EXPECT_EQ(log.Count("cannot be read (Game.Coins.Value: expected an integer, found string)"), 1) ;
    EXPECT_EQ(log.Count("kept under \"Data.unreadable.2\""), 1);
    // The unreadable text itself stays where it was until the fresh record is first saved.
    EXPECT_EQ(Stored(), R"({"Game":{"Coins":{"Value":"lots"}}})");
    Game().Coins.SetValue(1);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 1);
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

namespace {
// The keys of the store, other than "Data", that hold exactly this text.
std::vector<std::string> KeysHolding(const std::string& text) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : PlayerPrefs::store().strings())
        if (k != SaveLoadSystem::DataKey && v == text) keys.push_back(k);
    return keys;
}
}  // namespace

TEST_F(SaveSystem, ARecordTooDeepToReadIsKeptAsideAndTheGameStartsFresh) {
    engine::LogCapture log;
    const std::string deep = R"({"Game":{"X":)" + std::string(100000, '[') + std::string(100000, ']') +
                             R"(,"Coins":{"Value":3}}})";
    PlayerPrefs::SetString("Data", deep);
    Boot();
    EXPECT_EQ(Game().Coins.Value(), 0);
    EXPECT_EQ(KeysHolding(deep).size(), 1u);
    EXPECT_EQ(log.Count("cannot be read (the text nests deeper than a record can"), 1);
    // The next start finds a readable record once the fresh one has been saved.
    Game().Coins.SetValue(2);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 2);
}

TEST_F(SaveSystem, ValuesOutOfRangeLoadMovedIntoRangeWithOneLineAndTheOriginalKept) {
    engine::LogCapture log;
    const std::string text =
        R"({"Game":{"Coins":{"Value":-40},"Level":{"Value":3},"WaveCounts":[1,2147483647,3],"AntStation":{"Value":2147483647}}})";
    PlayerPrefs::SetString("Data", text);
    Boot();
    EXPECT_EQ(Game().Coins.Value(), 0);
    EXPECT_EQ(Game().Level.Value(), 3);
    EXPECT_EQ(Game().WaveCounts, (std::vector<int>{1, record_limits::kMaxStageWaves, 3}));
    EXPECT_EQ(Game().AntStation.Value(), record_limits::kMaxCount);
    EXPECT_EQ(KeysHolding(text).size(), 1u);
    EXPECT_EQ(log.Count("holds values the game cannot use"), 1);
    EXPECT_EQ(log.Count("Game.Coins.Value -40 -> 0, Game.WaveCounts[1] 2147483647 -> 10, Game.AntStation.Value"), 0)
        << "members are listed in record order";
    EXPECT_EQ(log.Count("Game.Coins.Value -40 -> 0, Game.AntStation.Value 2147483647 -> 100000000, "
                        "Game.WaveCounts[1] 2147483647 -> 10"),
              1);
    EXPECT_EQ(log.Count("the original text is kept"), 1);
    // Nothing is written until the game changes something; then the usable values are stored.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(Stored(), text);
    Game().Ant.SetValue(1);
    auto back = SaveLoadData::FromJson(Stored());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Game.Coins.Value(), 0);
    EXPECT_EQ(back->Game.WaveCounts[1], record_limits::kMaxStageWaves);
}

TEST_F(SaveSystem, AUsableRecordIsNotKeptAside) {
    engine::LogCapture log;
    PlayerPrefs::SetString("Data", SaveLoadData().ToJson());
    Boot();
    EXPECT_TRUE(KeysHolding(SaveLoadData().ToJson()).empty());
    EXPECT_EQ(log.Count("SaveLoadSystem"), 0);
}
