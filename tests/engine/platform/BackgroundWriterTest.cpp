#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "common/TestEngine.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SafeFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A write function the test holds back: every write waits until the test opens the gate, and
// each text that reaches it is noted, then written for real (or failed, when failing is set).
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool failing = false;
    int entered = 0;
    std::vector<std::string> texts;

    void Close() {
        std::lock_guard<std::mutex> lock(mutex);
        open = false;
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    void WaitEntered(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered >= n; });
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        failing = false;
        entered = 0;
        texts.clear();
    }
};
Gate gate;

bool GatedWrite(const std::string& path, const std::string& text, std::string* error) {
    bool fail = false;
    {
        std::unique_lock<std::mutex> lock(gate.mutex);
        ++gate.entered;
        gate.texts.push_back(text);
        gate.changed.notify_all();
        gate.changed.wait(lock, [] { return gate.open; });
        fail = gate.failing;
    }
    if (fail) {
        if (error) *error = "cannot write " + path + ": No space left on device";
        return false;
    }
    return WriteFileAtomically(path, text, error);
}

std::string TextOf(const std::string& path) { return ReadRegularFile(path, 1 << 20).text; }
}  // namespace

// The first text is being written while three more arrive: the two older waiting ones are
// replaced, the newest is written after the first, and the file ends on it.
TEST(BackgroundWriter, WritesInOrderAndTheNewestWaitingTextWins) {
    gate.Reset();
    TempDir dir;
    const std::string file = (dir.path / "out.txt").string();
    BackgroundWriter writer(file, &GatedWrite);
    gate.Close();
    std::string text = "first";
    writer.Submit(text);
    gate.WaitEntered(1);
    for (const char* t : {"second", "third", "fourth"}) {
        text = t;
        writer.Submit(text);
    }
    gate.Open();
    writer.Wait();
    EXPECT_EQ(gate.texts, (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(TextOf(file), "fourth");
    EXPECT_EQ(writer.written(), 2u);
    EXPECT_EQ(writer.replaced(), 2u);
    EXPECT_FALSE(writer.HasErrors());
}

// Ending the writer (or the store that owns it) waits for the text still in hand.
TEST(BackgroundWriter, EndingWaitsForTheWritesInHand) {
    gate.Reset();
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    {
        PreferenceStore store(file);
        store.SetBackgroundWriteFunction(&GatedWrite);
        gate.Close();
        store.SetInt("n", 1);
        ASSERT_TRUE(store.SaveInBackground());
        gate.WaitEntered(1);
        store.SetInt("n", 2);
        ASSERT_TRUE(store.SaveInBackground());
        gate.Open();
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("n"), 2);
}

// A plain Save() after background saves waits for them, so the file never goes back to an older
// text written late.
TEST(BackgroundWriter, ASaveWaitsForTheBackgroundWritesBeforeIt) {
    gate.Reset();
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    PreferenceStore store(file);
    store.SetBackgroundWriteFunction(&GatedWrite);
    gate.Close();
    store.SetInt("n", 1);
    store.SaveInBackground();
    gate.WaitEntered(1);
    std::thread opener([] { gate.Open(); });
    store.SetInt("n", 2);
    EXPECT_TRUE(store.Save());
    opener.join();
    EXPECT_EQ(PreferenceStore(file, PreferenceStore::Access::Inspect).GetInt("n"), 2);
}

// A failed background write is logged on the owner's thread, the wait reports it, and the next
// save writes the store again.
TEST(BackgroundWriter, AFailedWriteIsReportedAndTheNextSaveWritesAgain) {
    testing_support::QuietLog quiet;
    gate.Reset();
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    PreferenceStore store(file);
    store.SetBackgroundWriteFunction(&GatedWrite);
    gate.failing = true;
    store.SetInt("n", 5);
    LogCapture log;
    ASSERT_TRUE(store.SaveInBackground());
    EXPECT_FALSE(store.WaitForWrites());
    EXPECT_TRUE(log.Contains("Preferences not saved: cannot write"));
    EXPECT_TRUE(log.Contains("No space left on device"));
    EXPECT_TRUE(store.dirty()) << "the file holds less than the store";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(store.WaitForWrites()) << "each failure is reported once";

    gate.failing = false;
    EXPECT_TRUE(store.SaveInBackground());
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(file, PreferenceStore::Access::Inspect).GetInt("n"), 5);
}

// Texts through the real atomic writer, many in a row: whatever was replaced, the file ends on
// the last one and every read of it in between is one whole text.
TEST(BackgroundWriter, ManyTextsInARowEndOnTheLast) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    PreferenceStore store(file);
    int lastSeen = 0;
    for (int i = 1; i <= 200; ++i) {
        store.SetInt("n", i);
        ASSERT_TRUE(store.SaveInBackground());
        if (i % 20 == 0) {
            PreferenceStore seen(file, PreferenceStore::Access::Inspect);
            EXPECT_FALSE(seen.unreadable().has_value());
            EXPECT_GE(seen.GetInt("n"), lastSeen) << "the file went back";
            lastSeen = seen.GetInt("n");
        }
    }
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(file, PreferenceStore::Access::Inspect).GetInt("n"), 200);
}
