#pragma once
// The advertising settings of a build: the mediation SDK key, the three ad unit identifiers and the
// echo server of the connectivity check. They are platform settings (engine::Settings: an override,
// the environment, or the settings file), never constants in code:
//
//   key                      environment variable                form checked when read
//   ads.sdk_key              BEASTBREW_ADS_SDK_KEY               86 of A-Z a-z 0-9 - _
//   ads.interstitial_unit    BEASTBREW_ADS_INTERSTITIAL_UNIT     16 lower-case hex digits
//   ads.rewarded_unit        BEASTBREW_ADS_REWARDED_UNIT         16 lower-case hex digits
//   ads.banner_unit          BEASTBREW_ADS_BANNER_UNIT           16 lower-case hex digits
//   ads.echo_server          BEASTBREW_ADS_ECHO_SERVER           an http or https address
//
// A value that is missing takes its default from the one defaults table (AdsSettings.cpp); a value
// of the wrong form is reported by its key and source, never by its content, and the default is
// used instead.
#include <string>

struct AdsSettings {
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string echoServer;

    // Reads the running engine's settings.
    static AdsSettings Read();
    static AdsSettings Defaults();

    static bool IsSdkKey(const std::string& s);
    static bool IsAdUnitId(const std::string& s);
    static bool IsEchoServer(const std::string& s);

    static constexpr const char* kSdkKey = "ads.sdk_key";
    static constexpr const char* kInterstitialUnit = "ads.interstitial_unit";
    static constexpr const char* kRewardedUnit = "ads.rewarded_unit";
    static constexpr const char* kBannerUnit = "ads.banner_unit";
    static constexpr const char* kEchoServer = "ads.echo_server";
};
