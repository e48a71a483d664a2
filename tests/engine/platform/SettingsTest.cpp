/*
 * Checks how settings text is parsed, which source wins for a key, and which files the engine
 * agrees to read. Parsing is tested on plain text; the other tests start a whole engine and query
 * its Settings system. Where the file is named by an environment variable, the variable and the
 * log capture must exist before the engine, because the file is read and its warnings are logged
 * while the engine starts.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/TestEngine.h"
#include "engine/platform/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Sets a process-wide variable for the life of the object. The destructor removes the variable and
// does not bring back an earlier value.
struct ScopedEnv {
    std::string name;
    // The call reads the member, not n, because n has already been moved from.
    ScopedEnv(std::string n, const std::string& v) : name(std::move(n)) { ::setenv(name.c_str(), v.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(name.c_str()); }
};
// The process id and test name keep parallel runs apart. It needs a running test, since
// current_test_info() is null outside one, and a second call in the same test overwrites the first
// file.
fs::path TempFile(const std::string& text) {
    fs::path p = fs::temp_directory_path() /
                 ("bb-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(p) << text;
    return p;
}
}  // namespace

TEST(Settings, ParsesKeyValueLinesAndReportsBadOnesByNumber) {
    std::vector<int> bad;
    const auto values = Settings::Parse(
        "# comment\n"
        "\n"
        "  ads.sdk_key =  abc-DEF_123  \n"
        "net.echo_server=https://example.com/?a=b\n"
        "no equals sign\n"
        "Upper.Case = x\n"
        " = empty key\n"
        "ads.empty =\n",
        &bad);
    // Blanks around key and value are trimmed, while the value keeps its letter case.
    EXPECT_EQ(values.at("ads.sdk_key"), "abc-DEF_123");
    EXPECT_EQ(values.at("net.echo_server"), "https://example.com/?a=b");  // only the first '=' splits
    EXPECT_EQ(values.at("ads.empty"), "");
    EXPECT_EQ(values.size(), 3u);
    // Numbers start at 1 and count comment and blank lines too, so the line without an equals sign
    // is 5.
    EXPECT_EQ(bad, (std::vector<int>{5, 6, 7}));
}

TEST(Settings, OverrideBeatsEnvironmentWhichBeatsTheFile) {
    testing_support::QuietLog quiet;
    testing_support::TestEngine t;
    const fs::path file = TempFile("ads.banner_unit = from-file\nads.rewarded_unit = file-only\n");
    auto& s = t.engine().system<Settings>();
    ASSERT_TRUE(s.Open(file.string()));
    EXPECT_EQ(s.Get("ads.banner_unit"), "from-file");
    EXPECT_EQ(s.SourceOf("ads.banner_unit"), Settings::Source::File);
    {
        // Set after the file was opened, yet the next Get sees it: the environment is consulted at
        // lookup, not captured by Open.
        ScopedEnv env(Settings::EnvironmentName("ads.banner_unit"), "from-env");
        EXPECT_EQ(Settings::EnvironmentName("ads.banner_unit"), "BEASTBREW_ADS_BANNER_UNIT");
        EXPECT_EQ(s.Get("ads.banner_unit"), "from-env");
        s.Set("ads.banner_unit", "override");
        EXPECT_EQ(s.Get("ads.banner_unit"), "override");
        EXPECT_EQ(s.SourceOf("ads.banner_unit"), Settings::Source::Override);
        // Removing the override uncovers the environment value again, not the file's.
        s.Unset("ads.banner_unit");
        EXPECT_EQ(s.SourceOf("ads.banner_unit"), Settings::Source::Environment);
    }
    EXPECT_EQ(s.Get("ads.rewarded_unit"), "file-only");
    EXPECT_FALSE(s.Get("ads.unknown").has_value());
    EXPECT_EQ(s.GetOr("ads.unknown", "fallback"), "fallback");
    fs::remove(file);
}

TEST(Settings, FileNamedByTheEnvironmentIsReadAtStartAndValuesNeverReachTheLog) {
    testing_support::QuietLog quiet;
    const fs::path file = TempFile("ads.sdk_key = secret-value-123\nbroken line\n");
    ScopedEnv env(Settings::kFileVariable, file.string());
    LogCapture log;
    testing_support::TestEngine t;
    EXPECT_EQ(t.engine().system<Settings>().Get("ads.sdk_key"), "secret-value-123");
    EXPECT_TRUE(log.Contains("line 2"));
    EXPECT_FALSE(log.Contains("secret-value-123"));
    EXPECT_FALSE(t.engine().system<Settings>().Open("/nonexistent/settings.ini"));
    fs::remove(file);
}

// A settings file is a regular file below the cap: a FIFO (which would block), a device that
// reads without end (a node made here like /dev/zero), a directory or a file above the cap gets
// one warning and the defaults. The device row needs root for mknod and is skipped without it.
TEST(Settings, OnlyARegularFileBelowTheCapIsRead) {
    testing_support::QuietLog quiet;
    const fs::path dir = fs::temp_directory_path() / ("bb-settings-nodes-" + std::to_string(::getpid()));
    // Leftovers under the same process id would make mkfifo or mknod fail and silently skip their
    // cases.
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "is a FIFO"},
        {"zero", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; },
         "is a character device"},
        {"folder", [](const std::string& p) { return fs::create_directory(p); }, "is a directory"},
        {"large",
         [](const std::string& p) {
             // The valid first line shows that an oversized file is refused whole, not cut at the
             // cap: 16 + 1048576 + 1 bytes is 17 too many.
             std::ofstream(p) << "ads.sdk_key = x\n" << std::string(Settings::kMostFileBytes, '#') << "\n";
             return true;
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        if (!c.make(path)) {
            std::printf("(cannot make a %s here: that case is skipped)\n", c.name);
            continue;
        }
        ScopedEnv env(Settings::kFileVariable, path);
        LogCapture log;
        testing_support::TestEngine t;
        EXPECT_FALSE(t.engine().system<Settings>().Get("ads.sdk_key").has_value()) << c.name;
        EXPECT_EQ(log.Count("Settings file " + path + " could not be read"), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.says)) << c.name;
        EXPECT_TRUE(log.Contains("the defaults apply")) << c.name;
    }
    fs::remove_all(dir);
}
