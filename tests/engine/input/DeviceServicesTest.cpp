/*
 * Drives the static device services (vibration, SDK and quality levels, application calls, debug
 * labels) and checks what they keep and report. Each test makes a TestEngine before its first
 * service call, and the static functions then answer for that engine. Input comes from two sides:
 * values written into the engine's Settings, and callbacks the test installs, such as an actuator
 * or a URL opener, which append to local vectors. Comparing those vectors with the service's own
 * record tells what was asked from what got through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/Devices.h"
#include "engine/platform/Settings.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
// Writes through this reach only the given engine's settings, so no test sees another's values.
Settings& Config(TestEngine& t) { return t.engine().system<Settings>(); }
}  // namespace

TEST(Haptics, RecordsEveryRequestAndGivesPatternsOnlyWhileOn) {
    TestEngine t;
    std::vector<HapticPattern> felt;
    Haptics::SetActuator([&](HapticPattern p) { felt.push_back(p); });
    EXPECT_TRUE(Haptics::enabled());
    Haptics::Light();
    Haptics::Heavy();
    Haptics::SetEnabled(false);
    // A request made while off returns false and skips the actuator, yet still takes its place in
    // the record: entry 2 of the four, between Heavy and the second Warning.
    EXPECT_FALSE(Haptics::Play(HapticPattern::Warning));
    Haptics::SetEnabled(true);
    Haptics::Warning();
    ASSERT_EQ(Haptics::requests().size(), 4u);
    EXPECT_FALSE(Haptics::requests()[2].played);
    EXPECT_EQ(Haptics::requests()[2].pattern, HapticPattern::Warning);
    EXPECT_EQ(Haptics::PlayedCount(), 3);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Warning), 1);
    EXPECT_EQ(felt, (std::vector<HapticPattern>{HapticPattern::Light, HapticPattern::Heavy, HapticPattern::Warning}));
    Haptics::ClearRecord();
    EXPECT_TRUE(Haptics::requests().empty());
}

// A long game hits thousands of times: the record keeps the latest requests in the room it took
// at the start, and the counts still cover every one.
TEST(Haptics, TheRecordStaysBoundedAndKeepsTheLatestWhileCountsCoverAll) {
    TestEngine t;
    const size_t room = Haptics::kRecordRoom;
    // More than three times what fits, so older entries must be dropped along the way.
    const int total = static_cast<int>(3 * room + 7);
    for (int i = 0; i < total; ++i) {
        Haptics::SetEnabled(i % 5 != 0);
        Haptics::Play(i % 2 ? HapticPattern::Heavy : HapticPattern::Light);
    }
    Haptics::SetEnabled(true);
    Haptics::Warning();
    const auto& r = Haptics::requests();
    EXPECT_LE(r.size(), room);
    // The lower bound leaves the record free to drop old entries in a batch, as long as half the
    // room stays filled.
    EXPECT_GE(r.size(), room / 2);
    EXPECT_EQ(r.capacity(), room);  // never grew past the room taken at the start
    EXPECT_EQ(r.back().pattern, HapticPattern::Warning);
    EXPECT_TRUE(r.back().played);
    // The last entry is the Warning, so going back k entries from it gives request total - k of
    // the loop. That total - 3 is a multiple of 5 holds only while kRecordRoom leaves 2 when
    // divided by 5 (room 12: 43 - 3 = 40), so another room size can break this check and the next.
    EXPECT_FALSE(r[r.size() - 1 - 3].played);  // request total - 3, a multiple of 5, was asked while off
    EXPECT_TRUE(r[r.size() - 1 - 4].played);
    int heavy = 0, light = 0;
    for (int i = 0; i < total; ++i)
        if (i % 5 != 0) ++(i % 2 ? heavy : light);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Heavy), heavy);
    EXPECT_EQ(Haptics::PlayedCount(HapticPattern::Light), light);
    // The extra one is the Warning played after the loop.
    EXPECT_EQ(Haptics::PlayedCount(), heavy + light + 1);
    Haptics::ClearRecord();
    EXPECT_EQ(Haptics::PlayedCount(), 0);
}

TEST(Haptics, EachEngineStartsClean) {
    {
        // When this block ends it leaves behind vibration switched off and one refused request;
        // the second engine must inherit neither.
        TestEngine first;
        Haptics::SetEnabled(false);
        Haptics::Light();
    }
    TestEngine second;
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_TRUE(Haptics::requests().empty());
}

TEST(Device, SdkLevelComesFromSettingsAndAnUnreadableValueIsAFailure) {
    QuietLog quiet;
    TestEngine t;
    EXPECT_EQ(Device::SdkLevel(), Device::kDefaultSdkLevel);
    Config(t).Set(Device::kSdkLevelSetting, "28");
    EXPECT_EQ(Device::SdkLevel(), 28);
    LogCapture log;
    // Unreadable text gives no level at all: neither the default nor the 28 read before it.
    Config(t).Set(Device::kSdkLevelSetting, "twenty");
    EXPECT_EQ(Device::SdkLevel(), std::nullopt);
    EXPECT_TRUE(log.Contains("SDK level could not be read"));
}

TEST(QualitySettings, StartsFromTheSettingAndStaysWithinThePresets) {
    QuietLog quiet;
    struct Case {
        const char* setting;
        int expected;
    };
    // 99 lies past the last preset and is held at 5, while "high" is no number and ends at the
    // same default as no setting.
    for (const Case& c : {Case{nullptr, QualitySettings::kDefaultQualityLevel}, Case{"0", 0}, Case{"99", 5},
                          Case{"high", QualitySettings::kDefaultQualityLevel}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        TestEngine t;
        // Written before the level is first read in this engine, because the setting only decides
        // where it starts.
        if (c.setting) Config(t).Set(QualitySettings::kQualityLevelSetting, c.setting);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected);
    }
    TestEngine t;
    QualitySettings::SetQualityLevel(-4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::names()[static_cast<size_t>(QualitySettings::GetQualityLevel())], "Medium");
}

TEST(Application, FrameRateAndQuitting) {
    TestEngine t;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not kept as a rate: it reads back as -1, the same as before any rate was set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    int quits = 0;
    Application::quitting().Subscribe(&t, [&] { ++quits; });
    Application::Quit();
    // The second call finds the application already quitting and must not notify the subscribers
    // again.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(quits, 1);
}

TEST(Application, OpensOnlyAddressesFromTheSettings) {
    QuietLog quiet;
    TestEngine t;
    LogCapture log;
    std::vector<std::string> browser;
    Application::SetURLOpener([&](const std::string& u) { browser.push_back(u); });
    const std::string privacy = "https://example.com/privacy", terms = "https://example.com/terms";

    EXPECT_FALSE(Application::OpenURL(privacy));
    EXPECT_TRUE(log.Contains("refused"));
    // One setting holds several addresses parted by commas, and a match with one entry is enough.
    Config(t).Set(Application::kAllowedUrlsSetting, privacy + ", https://example.com/other");
    EXPECT_TRUE(Application::OpenURL(privacy));
    EXPECT_TRUE(log.Contains("Application.OpenURL " + privacy));

    Config(t).Set("about.terms_url", terms);
    EXPECT_FALSE(Application::OpenURL(terms));
    // An address standing in some setting is not allowed by that alone; the setting's key has to
    // be named here first.
    Application::AllowURLFromSetting("about.terms_url");
    EXPECT_TRUE(Application::OpenURL(terms));
    // The setting changes: the old address is no longer allowed.
    Config(t).Set("about.terms_url", "https://example.com/terms2");
    EXPECT_FALSE(Application::OpenURL(terms));
    EXPECT_FALSE(Application::OpenURL(""));
    // An allowed address with more text after it is refused, since the whole string has to match.
    EXPECT_FALSE(Application::OpenURL("https://example.com/privacy; rm -rf /"));

    // Of the seven calls above only two reached the opener, and the service's own list agrees with
    // it.
    EXPECT_EQ(browser, (std::vector<std::string>{privacy, terms}));
    EXPECT_EQ(Application::openedURLs(), browser);
}

namespace {
// The journal must be set before the first frame, since LateUpdate uses the pointer unchecked.
struct LateJournal : Component {
    std::vector<std::string>* journal = nullptr;
    void LateUpdate() override { journal->push_back("late"); }
};
}  // namespace

TEST(DebugGUI, KeepsTheLastLabelAndTheLabelsOfTheFrame) {
    TestEngine t;
    std::vector<std::string> journal;
    t.Create("late")->AddComponent<LateJournal>()->journal = &journal;
    DebugGUI::guiPass().Subscribe(&journal, [&] {
        journal.push_back("gui");
        DebugGUI::Label(Rect(0, 0, 300, 100), "GamePlaingState FPS: 60", 40, true);
    });
    EXPECT_FALSE(DebugGUI::lastLabel().has_value());
    t.Frame(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"late", "gui", "late", "gui"}));
    auto last = DebugGUI::lastLabel();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->rect, Rect(0, 0, 300, 100));
    EXPECT_EQ(last->text, "GamePlaingState FPS: 60");
    EXPECT_EQ(last->fontSize, 40);
    EXPECT_TRUE(last->buttonStyle);
    // Two frames drew one label each, so a count of 1 shows that the list starts anew every frame.
    EXPECT_EQ(DebugGUI::frameLabels().size(), 1u);

    DebugGUI::guiPass().Unsubscribe(&journal);
    t.Frame();
    EXPECT_TRUE(DebugGUI::frameLabels().empty());
    // A frame without labels empties the frame's list but leaves the last label standing.
    EXPECT_EQ(DebugGUI::lastLabel()->text, "GamePlaingState FPS: 60");
}
