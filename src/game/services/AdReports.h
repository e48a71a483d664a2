#pragma once
// The parameter lists of the ad reports, one builder per report, keys in the order the reports
// carry them. `connection` is 1 when the connectivity check succeeded and 0 otherwise.
// A report is sent once its connectivity check answers, frames after the step it reports; the
// placement it names is the one of the offer that step belongs to, taken at that step (the ask for
// an availability report, the shown ad for the start and watch reports), never one asked since.
#include <string>

#include "engine/platform/EventParameters.h"

class AdReports {
public:
    static constexpr const char* kAvailable = "video_ads_available";
    static constexpr const char* kStarted = "video_ads_started";
    static constexpr const char* kWatch = "video_ads_watch";

    // ShowInterstitial past the cooldown.
    static engine::EventParameters InterstitialAvailable(const std::string& place, bool ready, int connection, int level,
                                                         int levelCount);
    // IsRewardedReady: the result is a boolean, not text.
    static engine::EventParameters RewardedAvailable(const std::string& placement, bool ready, int connection);
    // A rewarded ad was shown.
    static engine::EventParameters RewardedStarted(const std::string& placement, int connection);
    // An interstitial was displayed: the start report and the watch report.
    static engine::EventParameters InterstitialStarted(int connection);
    static engine::EventParameters InterstitialWatched(const std::string& rewardedPlacement, int connection);
    // Display failures carry no placement.
    static engine::EventParameters InterstitialFailed(int connection);
    static engine::EventParameters RewardedFailed(int connection);
    // The reward was received.
    static engine::EventParameters RewardedWatched(const std::string& placement, int connection);
};
