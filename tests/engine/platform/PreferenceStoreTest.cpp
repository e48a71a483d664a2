#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/TestEngine.h"
#include "engine/platform/PreferenceStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("bb-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(PreferenceStore, RoundTripsStringsAndInts) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    {
        PreferenceStore s(file);
        s.SetString("Data", "{\"Game\":{}}");
        s.SetInt("count", 7);
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("Data"), "{\"Game\":{}}");
    EXPECT_EQ(again.GetInt("count"), 7);
    EXPECT_EQ(again.GetInt("missing", -1), -1);
    EXPECT_FALSE(again.HasKey("missing"));
}

TEST(PreferenceStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    testing_support::QuietLog quiet;
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    std::ofstream(file) << "{ this is not json";
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_FALSE(s.HasKey("Data"));
    ASSERT_TRUE(s.setAside().has_value());
    std::ifstream kept(*s.setAside());
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "{ this is not json");
    EXPECT_TRUE(log.Contains("could not be read"));
}

// A child writes ever-larger values in a loop and is killed at an arbitrary moment; the file it
// leaves must always read back whole.
TEST(PreferenceStore, SurvivesAWriterKilledMidWrite) {
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    for (int round = 0; round < 8; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PreferenceStore s(file);
            for (int i = 0;; ++i) {
                s.SetString("Data", std::string(static_cast<size_t>(1000 + (i % 50) * 997), 'x'));
                s.SetInt("i", i);
                s.Save();
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 1700));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(file);
        if (!in) continue;  // killed before the first rename
        std::stringstream text;
        text << in.rdbuf();
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "torn file after round " << round;
        EXPECT_TRUE(j["strings"]["Data"].is_string());
    }
}
