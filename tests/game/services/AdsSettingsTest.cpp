/*
 * Checks which forms the ad settings accept and how AdsHelper picks its values up. The first test
 * runs a table of check functions and values, then holds the built-in defaults to the same rules.
 * The second supplies one good value through Settings, one through the environment and one
 * malformed, reads the results off the component's fields, and uses a captured log to show that
 * the values stay out of it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "common/TestEngine.h"
#include "engine/platform/Settings.h"
#include "game/services/AdsHelper.h"
#include "game/services/AdsSettings.h"

using namespace engine;

TEST(AdsSettings, FormsAreCheckedAsTheyAreRead) {
    struct Case {
        bool (*check)(const std::string&);
        std::string value;
        bool valid;
    };
    const std::string key86(86, 'K');
    // The key rows pin the length at 86: 40 + 2 + 44 passes with '-' and '_', 85 and 87 fail, and
    // 85 plus '=' has the right length but a character that is refused.
    const Case cases[] = {
        {AdsSettings::IsSdkKey, key86, true},
        {AdsSettings::IsSdkKey, std::string(40, 'a') + "-_" + std::string(44, '9'), true},
        {AdsSettings::IsSdkKey, std::string(85, 'a'), false},
        {AdsSettings::IsSdkKey, std::string(87, 'a'), false},
        {AdsSettings::IsSdkKey, std::string(85, 'a') + "=", false},
        {AdsSettings::IsAdUnitId, "0123456789abcdef", true},
        {AdsSettings::IsAdUnitId, "0123456789ABCDEF", false},
        {AdsSettings::IsAdUnitId, "0123456789abcde", false},
        {AdsSettings::IsAdUnitId, "0123456789abcdeg", false},
        {AdsSettings::IsEchoServer, "https://example.com/", true},
        {AdsSettings::IsEchoServer, "http://127.0.0.1:8080/ok", true},
        {AdsSettings::IsEchoServer, "ftp://example.com/", false},
        {AdsSettings::IsEchoServer, "https://", false},
        {AdsSettings::IsEchoServer, "https://user@example.com/", false},
        {AdsSettings::IsEchoServer, "https://example.com/ HTTP/1.1", false},
        {AdsSettings::IsEchoServer, "https://example.com/\r\nX: y", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.value), c.valid) << c.value;
    const AdsSettings d = AdsSettings::Defaults();
    EXPECT_TRUE(AdsSettings::IsSdkKey(d.sdkKey));
    EXPECT_TRUE(AdsSettings::IsAdUnitId(d.interstitialAdUnitId));
    EXPECT_TRUE(AdsSettings::IsAdUnitId(d.rewardedAdUnitId));
    EXPECT_TRUE(AdsSettings::IsAdUnitId(d.bannerAdUnitId));
    EXPECT_TRUE(AdsSettings::IsEchoServer(d.echoServer));
}

TEST(AdsSettings, ValuesComeFromSettingsAndBadOnesFallBackWithoutBeingLogged) {
    testing_support::QuietLog quiet;
    testing_support::TestEngine t;
    auto& s = t.engine().system<Settings>();
    s.Set(AdsSettings::kRewardedUnit, "00112233445566ff");
    // Sixteen characters, the same length as a valid unit, so it is refused for its characters.
    s.Set(AdsSettings::kBannerUnit, "NOT-A-UNIT-ID-42");
    ::setenv("BEASTBREW_ADS_INTERSTITIAL_UNIT", "aaaabbbbccccdddd", 1);
    LogCapture log;
    // The variable is set before this line and cleared right after it, so the value must be taken
    // while the component is being created, and later tests do not see it.
    AdsHelper* h = t.Create("ads")->AddComponent<AdsHelper>();
    ::unsetenv("BEASTBREW_ADS_INTERSTITIAL_UNIT");
    EXPECT_EQ(h->rewardedAdUnitId, "00112233445566ff");
    EXPECT_EQ(h->interstitialAdUnitId, "aaaabbbbccccdddd");
    EXPECT_EQ(h->bannerAdUnitId, AdsSettings::Defaults().bannerAdUnitId);
    EXPECT_TRUE(log.Contains("ads.banner_unit from the override is not of the expected form"));
    // The warning names the setting but leaves out the rejected value.
    EXPECT_FALSE(log.Contains("NOT-A-UNIT-ID-42"));
    // Nothing the facade logs while working shows a key or an identifier.
    h->Init();
    t.Seconds(5);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(AdsSettings::Defaults().sdkKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("00112233445566ff"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("aaaabbbbccccdddd"), std::string::npos) << line.text;
    }
}
