/*
 * Drives the save component through a real engine loop and looks at what reaches the preference
 * store and the disk. A changed box asks for a save: the first request is written at the end of
 * the frame, later ones within the saveDelay window fold into one trailing write, and pausing,
 * quitting or ending the engine flushes what is pending. Loading happens as the component is
 * built, so a test stores its text under "Data" before it calls Boot. Tests that need a file open
 * it on the engine's Preferences before that as well, and some build a second engine so they can
 * end it themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SafeFile.h"
#include "game/save/RecordLimits.h"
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
        // Subscribed after EndBuild, so a write made during loading would not be counted; the
        // loading tests compare the stored text as well.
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
    // Three seconds outlast the one-second window, so a save asked for by loading would have been
    // written by now.
    t.Seconds(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Data"));
    Game().Coins.SetValue(4);
    EXPECT_FALSE(PlayerPrefs::HasKey("Data")) << "written at the end of the frame";
    t.Frame();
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
    // A write would have stored the full record, so finding the short text unchanged proves that
    // none happened.
    EXPECT_EQ(Stored(), R"({"Game":{"Coins":{"Value":250},"Level":{"Value":7}}})");
}

TEST_F(SaveSystem, SettingAnEqualValueNeitherWritesNorNotifies) {
    Boot();
    int events = 0;
    Game().MakeBottels.OnValueChanged.Subscribe(this, [&](int) { ++events; });
    Game().MakeBottels.SetValue(0);
    // The list is compared by content, so storing an equal copy of it counts as no change.
    SLS::Data().TutorialData.Passed.SetValue(SLS::Data().TutorialData.Passed.Value());
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(events, 0);
}

TEST_F(SaveSystem, RequestsInsideAWindowFoldIntoOneTrailingWrite) {
    Boot();
    Game().Ant.SetValue(1);
    Game().Crab.SetValue(2);
    Game().Bron.SetValue(3);
    // The first change asks for the write at the end of this frame, and the next two fall into its
    // window and ask for a trailing one, so both flags are up.
    EXPECT_TRUE(sls->writeDue());
    EXPECT_TRUE(sls->needSave());
    t.Frame();
    EXPECT_EQ(writes, 1);
    // The leading write holds the whole frame: all three changes.
    auto first = SaveLoadData::FromJson(Stored());
    EXPECT_EQ(first->Game.Ant.Value(), 1);
    EXPECT_EQ(first->Game.Crab.Value(), 2);
    EXPECT_EQ(first->Game.Bron.Value(), 3);
    t.Frame(57);  // the window of 1 s is still open
    EXPECT_EQ(writes, 1);
    // At 60 frames a second the window closes between frame 58 and frame 62. The trailing write
    // comes although nothing changed after the leading one, because the second and third requests
    // were made inside the window.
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
    // Ten frames let the leading write happen and leave the window open, so the next change can
    // just be folded in.
    t.Frame(10);
    Game().Crab.SetValue(2);
    EXPECT_TRUE(sls->needSave());
    // Save does not wait for the window: the write comes at the end of this frame and takes the
    // folded change with it, so nothing is left for the window's end.
    SLS::Save();
    t.Frame();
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
    // A change made after Save asks for a trailing write of its own, even though this frame's
    // write is still to come. The count therefore goes to 1 now and to 2 once the window has
    // passed.
    Game().Bron.SetValue(5);
    t.Frame();
    // Two requests for the same frame end make one write.
    EXPECT_EQ(writes, 1);
    t.Seconds(2);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Bron.Value(), 5);
}

TEST_F(SaveSystem, TheWindowCountsGameTimeAndWaitsOutAPause) {
    Boot(0.5f);
    Game().Ant.SetValue(1);
    Game().Ant.SetValue(2);
    // With the time scale at 0 the leading write still happens at the end of the frame, but the
    // window does not advance, so two seconds of frames bring no second write. Once time runs
    // again, 0.6 s is enough for the 0.5 s window.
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
    // The test store has no file, so both texts are kept in memory. They share one tag, and the
    // older text comes first.
    EXPECT_EQ(PlayerPrefs::store().keptInMemory(),
              (Kept{{"Data.unreadable", "older"}, {"Data.unreadable", R"({"Game":{"Coins":{"Value":"lots"}}})"}}));
    EXPECT_EQ(log.Count("cannot be read (Game.Coins.Value: expected an integer, found string)"), 1) ;
    EXPECT_EQ(log.Count("its text is kept in memory"), 1);
    // The unreadable text itself stays where it was until the fresh record is first saved.
    EXPECT_EQ(Stored(), R"({"Game":{"Coins":{"Value":"lots"}}})");
    Game().Coins.SetValue(1);
    t.Frame();
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 1);
}

// The unreadable text goes to a file of its own beside the preference file, so the saves that
// follow rewrite only the fresh record.
TEST_F(SaveSystem, AnUnreadableTextIsKeptInItsOwnFileBesideTheStore) {
    // The process id keeps test runs side by side apart, and remove_all clears what an aborted run
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("bb-sls-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    // The padding makes the text about ten times larger than the 5000 bytes allowed for the store
    // at the end, so a copy left inside the store would show in the file size.
    const std::string unreadable = R"({"Game":{"Coins":{"Value":"lots"}},"pad":")" + std::string(50000, 'p') + "\"}";
    {
        // This store goes out of scope before the engine opens the same file.
        engine::PreferenceStore s(file);
        s.SetString("Data", unreadable);
        ASSERT_TRUE(s.Save());
    }
    // The file has to be open before Boot, since the record is loaded while the component is
    // built.
    t.engine().system<engine::Preferences>().Open(file);
    engine::LogCapture log;
    Boot();
    std::vector<fs::path> kept;
    // What follows the prefix in the file's name is not fixed here, so the directory is searched
    // for it; rfind with position 0 tests whether a name starts with the prefix.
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
    ASSERT_TRUE(PlayerPrefs::store().WaitForWrites());  // the disk write runs in the background
    EXPECT_LT(fs::file_size(file), 5000u) << "the store holds only the fresh record";
    EXPECT_FALSE(PlayerPrefs::HasKey("Data.unreadable"));
    fs::remove_all(dir);
}

TEST_F(SaveSystem, TheFirstSaveComponentStaysTheInstance) {
    Boot();
    SaveLoadSystem* first = sls;
    // The second Boot overwrites sls, which is why the first component is remembered above.
    Boot();
    EXPECT_EQ(SaveLoadSystem::Instance(), first);
}

TEST_F(SaveSystem, ClearStoresAFreshTextAndTheNextSaveRestoresTheRecord) {
    Boot();
    Game().Coins.SetValue(9);
    t.Frame();
    // Clear replaces the stored text at once, without a frame end, but leaves the record in memory
    // alone. Any later save therefore brings the old values back.
    SLS::Clear();
    EXPECT_EQ(Stored(), SaveLoadData().ToJson());
    EXPECT_EQ(Game().Coins.Value(), 9);
    SLS::Save();
    t.Frame();
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 9);
}

namespace {
// Changes two boxes of the record in one frame, from Update or LateUpdate, as game code does with
// a pair of related values (a kill counted, then its wave marked complete).
class PairChanger : public engine::Component {
public:
    // One-shot switches: the test sets one, and the next frame clears it and makes a single
    // change.
    bool inUpdate = false, inLateUpdate = false;
    void Update() override {
        if (!inUpdate) return;
        inUpdate = false;
        Change();
    }
    void LateUpdate() override {
        if (!inLateUpdate) return;
        inLateUpdate = false;
        Change();
    }

private:
    // Between the two SetValue calls the record contradicts itself: the count has moved and the
    // flag has not. A write made directly from the first call would store that state. Starting
    // from 0 and false, both flip each time, so an odd count goes with true.
    void Change() {
        GameData& g = SLS::Data().Game;
        g.WaveCount.SetValue(g.WaveCount.Value() + 1);
        g.FinishWave.SetValue(!g.FinishWave.Value());
    }
};
}  // namespace

TEST_F(SaveSystem, EveryWriteHoldsTheRecordAsItStandsAtTheEndOfAFrame) {
    Boot();
    PairChanger* changer = nullptr;
    t.engine().BeginBuild();
    changer = t.Create("Changer")->AddComponent<PairChanger>();
    t.engine().EndBuild();
    t.Frame();
    // Each frame's stored text: the kill count is odd exactly when the wave is marked complete.
    auto consistent = [&] {
        auto stored = SaveLoadData::FromJson(Stored());
        // Before the first save there is no text, and that counts as consistent; a stored text
        // that cannot be read does not.
        if (!stored) return !PlayerPrefs::HasKey("Data");
        return (stored->Game.WaveCount.Value() % 2 == 1) == stored->Game.FinishWave.Value();
    };
    struct Case {
        const char* when;
        double idleBefore;  // seconds: 2 lets the window close, 0.5 leaves it open
        bool late;
    };
    const Case cases[] = {{"leading write, Update", 2, false},
                          {"folded into the window, Update", 0.5, false},
                          {"leading write, LateUpdate", 2, true},
                          {"folded into the window, LateUpdate", 0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The second change of a pair asks for a trailing write, which comes about 60 frames after
        // the leading one and opens another window. A case runs for 90 frames, so 30 idle frames
        // more still fall inside that window, while 120 are past it.
        t.Seconds(c.idleBefore);
        (c.late ? changer->inLateUpdate : changer->inUpdate) = true;
        const int before = writes;
        for (int frame = 0; frame < 90; ++frame) {
            t.Frame();
            EXPECT_TRUE(consistent()) << "frame " << frame;
        }
        EXPECT_GT(writes, before);
    }
    auto stored = SaveLoadData::FromJson(Stored());
    // Four cases with one change each bring the count to 4 and the flag back to false.
    EXPECT_EQ(stored->Game.WaveCount.Value(), 4);
    EXPECT_FALSE(stored->Game.FinishWave.Value());
}

TEST_F(SaveSystem, TheThrottleKeepsOneLeadingAndAtMostOneTrailingWritePerWindow) {
    Boot();
    std::vector<uint64_t> writeFrames;
    sls->OnSaved.Subscribe(&writeFrames, [&] { writeFrames.push_back(t.engine().frameCount()); });
    const uint64_t start = t.engine().frameCount();
    // A change every frame for 3 s: writes at the first frame's end, then once per window.
    for (int frame = 0; frame < 180; ++frame) {
        Game().Coins.SetValue(frame + 1);
        t.Frame();
    }
    t.Seconds(3);
    ASSERT_GE(writeFrames.size(), 3u);
    // The first change is written at the end of its own frame, with no delay.
    EXPECT_EQ(writeFrames[0], start + 1);
    // A window is 60 frames long, and 59 leaves room for one frame of rounding. Writes near frames
    // 1, 61, 121 and 181 give the upper limit of four checked below, the last of them holding the
    // final value, 180.
    for (size_t i = 1; i < writeFrames.size(); ++i) EXPECT_GE(writeFrames[i] - writeFrames[i - 1], 59u) << i;
    EXPECT_LE(writeFrames.size(), 4u);
    EXPECT_EQ(SaveLoadData::FromJson(Stored())->Game.Coins.Value(), 180);
    // The subscriber refers to a local vector that goes away before the component does, so it has
    // to be removed here.
    sls->OnSaved.Unsubscribe(&writeFrames);
}

TEST_F(SaveSystem, APendingWriteIsFlushedWhenTheApplicationPausesOrQuits) {
    const char* ways[] = {"pause", "quit"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // Each way gets an engine of its own, so a quit in one pass does not carry over to the
        // next.
        TestEngine other;
        other.engine().BeginBuild();
        SaveLoadSystem* s = other.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        other.engine().EndBuild();
        int count = 0;
        s->OnSaved.Subscribe(&count, [&] { ++count; });
        SLS::Data().Game.Ant.SetValue(1);
        other.Frame();
        SLS::Data().Game.Crab.SetValue(2);  // folded into the open window
        ASSERT_TRUE(s->needSave());
        if (std::string(way) == "pause") engine::Application::SetPaused(true);
        else engine::Application::Quit();
        // No frame has run since the change: one write is the leading one and the second was made
        // inside the pause or quit call.
        EXPECT_EQ(count, 2);
        EXPECT_FALSE(s->needSave());
        EXPECT_EQ(SaveLoadData::FromJson(PlayerPrefs::GetString("Data"))->Game.Crab.Value(), 2);
        if (std::string(way) == "quit") {
            // Quit handlers that save after this are written at once: no frame end comes.
            SLS::Data().Game.Bron.SetValue(3);
            // A second change straight after the first checks that nothing is folded into a window
            // any more, as no later frame would write it.
            SLS::Data().Game.Level.SetValue(4);
            EXPECT_EQ(SaveLoadData::FromJson(PlayerPrefs::GetString("Data"))->Game.Level.Value(), 4);
        } else {
            engine::Application::SetPaused(false);
            other.Seconds(2);
            EXPECT_EQ(count, 2) << "nothing was left for the window's end";
        }
        s->OnSaved.Unsubscribe(&count);
    }
}

TEST_F(SaveSystem, EndingTheEngineFlushesThePendingWriteToTheFile) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("beastbrew-save-flush-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    std::filesystem::remove(path);
    {
        // The inner scope ends the engine without a pause or a quit, so its teardown is the one
        // chance left to write the 77 coins.
        TestEngine other;
        other.engine().system<engine::Preferences>().Open(path);
        other.engine().BeginBuild();
        other.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        other.engine().EndBuild();
        SLS::Data().Game.Ant.SetValue(1);
        other.Frame();
        SLS::Data().Game.Coins.SetValue(77);  // folded into the open window
    }
    // A new store reads the file again, so the value cannot come from the memory of the old one.
    engine::PreferenceStore store(path);
    auto stored = SaveLoadData::FromJson(store.GetString("Data"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Game.Coins.Value(), 77);
    std::filesystem::remove(path);
}

namespace {
// The places a text was kept aside under (the test store has no file, so they are kept in
// memory), besides the store's own keys other than "Data" that hold exactly this text.
std::vector<std::string> KeysHolding(const std::string& text) {
    std::vector<std::string> keys;
    // The "Data" key is left out because the original text stays there until the next save; just
    // the copies are to be counted.
    for (const auto& [k, v] : PlayerPrefs::store().strings())
        if (k != SaveLoadSystem::DataKey && v == text) keys.push_back(k);
    for (const auto& [tag, kept] : PlayerPrefs::store().keptInMemory())
        if (kept == text) keys.push_back(tag);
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
    // Exactly one copy: the text is neither lost nor kept twice.
    EXPECT_EQ(KeysHolding(deep).size(), 1u);
    EXPECT_EQ(log.Count("cannot be read (the text nests deeper than a record can"), 1);
    // The next start finds a readable record once the fresh one has been saved.
    Game().Coins.SetValue(2);
    t.Frame();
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
    // The text lists WaveCounts before AntStation, but the log follows the order of the record's
    // members, so the text's order must not appear.
    EXPECT_EQ(log.Count("Game.Coins.Value -40 -> 0, Game.WaveCounts[1] 2147483647 -> 10, Game.AntStation.Value"), 0)
        << "members are listed in record order";
    EXPECT_EQ(log.Count("Game.Coins.Value -40 -> 0, Game.AntStation.Value 2147483647 -> 100000000, "
                        "Game.WaveCounts[1] 2147483647 -> 10"),
              1);
    EXPECT_EQ(log.Count("the original text is kept"), 1);
    // Nothing is written until the game changes something; then the usable values are stored.
    EXPECT_EQ(writes, 0);
    // Moving values into range does not count as a change to be saved, so the stored text is still
    // the original one.
    EXPECT_EQ(Stored(), text);
    Game().Ant.SetValue(1);
    t.Frame();
    auto back = SaveLoadData::FromJson(Stored());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Game.Coins.Value(), 0);
    EXPECT_EQ(back->Game.WaveCounts[1], record_limits::kMaxStageWaves);
}

TEST_F(SaveSystem, AUsableRecordIsNotKeptAside) {
    engine::LogCapture log;
    PlayerPrefs::SetString("Data", SaveLoadData().ToJson());
    Boot();
    // Keeping a copy aside is reserved for texts that lose something on loading; doing it for
    // usable records would add a copy at every start.
    EXPECT_TRUE(KeysHolding(SaveLoadData().ToJson()).empty());
    EXPECT_EQ(log.Count("SaveLoadSystem"), 0);
}

namespace {
// Writes slowly, so a caller that did not wait would find the old file; or fails.
bool SlowWrite(const std::string& path, const std::string& text, std::string* error) {
    ::usleep(30000);
    return engine::WriteFileAtomically(path, text, error);
}
// The error pointer may be null, as the check allows. The fixed message is what the test later
// looks for in the log.
bool FailingWrite(const std::string& path, const std::string&, std::string* error) {
    if (error) *error = "cannot write " + path + ": Disk quota exceeded";
    return false;
}
// Reads the file through a store of its own, so the answer reflects the disk and not the running
// engine's memory. A missing or unreadable record gives -1, which no real coin count can be
// mistaken for.
int StoredCoins(const std::string& path) {
    engine::PreferenceStore store(path, engine::PreferenceStore::Access::Inspect);
    auto stored = SaveLoadData::FromJson(store.GetString("Data"));
    return stored ? stored->Game.Coins.Value() : -1;
}
}  // namespace

// Pausing, quitting and ending the engine leave the record on disk, however slow the disk.
TEST_F(SaveSystem, PauseQuitAndTeardownWaitForTheDiskWrite) {
    const char* ways[] = {"pause", "quit", "teardown"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        const std::string path = (fs::temp_directory_path() /
                                  ("beastbrew-save-wait-" + std::to_string(::getpid()) + "-" + way + ".json"))
                                     .string();
        fs::remove(path);
        {
            TestEngine other;
            other.engine().system<engine::Preferences>().Open(path);
            // Set before the first save, so each background write takes at least 30 ms and a
            // missing wait shows up reliably.
            PlayerPrefs::store().SetBackgroundWriteFunction(&SlowWrite);
            other.engine().BeginBuild();
            other.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
            other.engine().EndBuild();
            SLS::Data().Game.Ant.SetValue(1);
            other.Frame();
            SLS::Data().Game.Coins.SetValue(55);  // folded into the open window
            if (std::string(way) == "pause") {
                engine::Application::SetPaused(true);
                // Read straight after the call returns: if the pause did not wait for the disk,
                // the file would still lack the 55 coins.
                EXPECT_EQ(StoredCoins(path), 55);
                engine::Application::SetPaused(false);
            } else if (std::string(way) == "quit") {
                engine::Application::Quit();
                EXPECT_EQ(StoredCoins(path), 55);
            }
        }
        // For "teardown" this is the sole check, made once the engine is gone; for the other two
        // it shows that ending the engine did not put an older record back.
        EXPECT_EQ(StoredCoins(path), 55);
        fs::remove(path);
    }
}

// A disk write that fails is logged on the frame's thread at a following frame end, and the
// next write stores the whole record again.
TEST_F(SaveSystem, AFailedDiskWriteIsLoggedAndTheNextWriteStoresTheRecord) {
    const fs::path dir = fs::temp_directory_path() / ("bb-sls-fail-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();
    t.engine().system<engine::Preferences>().Open(path);
    // The failing function goes in before Boot, so the first save already runs into it.
    PlayerPrefs::store().SetBackgroundWriteFunction(&FailingWrite);
    Boot();
    engine::LogCapture log;
    Game().Coins.SetValue(9);
    // The write fails on another thread and its message waits for a later frame end, so frames are
    // run until the line appears. The limit of 200 tries, with a millisecond's sleep in each,
    // keeps a missing message from hanging the test.
    for (int i = 0; i < 200 && log.Count("Disk quota exceeded") == 0; ++i) {
        t.Frame();
        ::usleep(1000);
    }
    EXPECT_EQ(log.Count("Preferences not saved: cannot write " + path + ": Disk quota exceeded"), 1);
    EXPECT_FALSE(fs::exists(path));

    // Null takes the failing function out again, and the writes that follow reach the file.
    PlayerPrefs::store().SetBackgroundWriteFunction(nullptr);
    // Two seconds let the window close, so the change of Level is written at the end of the very
    // next frame.
    t.Seconds(2);
    Game().Level.SetValue(3);
    t.Frame();
    ASSERT_TRUE(PlayerPrefs::store().WaitForWrites());
    // Coins was set before the failed write and not touched since, so finding 9 in the file shows
    // that the later write held the whole record and not just the new Level.
    EXPECT_EQ(StoredCoins(path), 9);
    fs::remove_all(dir);
}
