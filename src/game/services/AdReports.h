#pragma once
// The parameter lists of the ad reports, one writer per report, keys in the order the reports
// carry them. `connection` is 1 when the connectivity check succeeded and 0 otherwise.
// A report is sent once its connectivity check answers, frames after the step it reports; the
// placement it names is the one of the offer that step belongs to, taken at that step (the ask for
// an availability report, the shown ad for the start and watch reports), never one asked since.
// Each writer rewrites `out` in place (EventParameters::Writer), so a kept list is reused.
#include <string>

#include "engine/platform/EventParameters.h"

class AdReports {
public:
    static constexpr const char* kAvailable = "video_ads_available";
    static constexpr const char* kStarted = "video_ads_started";
    static constexpr const char* kWatch = "video_ads_watch";

    // ShowInterstitial past the cooldown.
    static void InterstitialAvailable(engine::EventParameters& out, const std::string& place, bool ready, int connection,
                                      int level, int levelCount);
    // IsRewardedReady: the result is a boolean, not text.
    static void RewardedAvailable(engine::EventParameters& out, const std::string& placement, bool ready, int connection);
    // A rewarded ad was shown.
    static void RewardedStarted(engine::EventParameters& out, const std::string& placement, int connection);
    // An interstitial was displayed: the start report and the watch report.
    static void InterstitialStarted(engine::EventParameters& out, int connection);
    static void InterstitialWatched(engine::EventParameters& out, const std::string& rewardedPlacement, int connection);
    // Display failures carry no placement.
    static void InterstitialFailed(engine::EventParameters& out, int connection);
    static void RewardedFailed(engine::EventParameters& out, int connection);
    // The reward was received.
    static void RewardedWatched(engine::EventParameters& out, const std::string& placement, int connection);
};
