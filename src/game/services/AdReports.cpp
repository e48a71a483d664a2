#include "game/services/AdReports.h"

using engine::EventParameters;

EventParameters AdReports::InterstitialAvailable(const std::string& place, bool ready, int connection, int level,
                                                 int levelCount) {
    return {{"ad_type", "interstitial"},
            {"placement", place},
            {"result", ready ? "success" : "not_available"},
            {"connection", connection},
            {"level", level},
            {"level_count", levelCount}};
}

EventParameters AdReports::RewardedAvailable(const std::string& placement, bool ready, int connection) {
    return {{"ad_type", "rewarded"}, {"placement", placement}, {"result", ready}, {"connection", connection}};
}

EventParameters AdReports::RewardedStarted(const std::string& placement, int connection) {
    return {{"ad_type", "rewarded"}, {"placement", placement}, {"result", "success"}, {"connection", connection}};
}

EventParameters AdReports::InterstitialStarted(int connection) {
    return {{"ad_type", "interstitial"}, {"placement", "after_level"}, {"result", "start"}, {"connection", connection}};
}

EventParameters AdReports::InterstitialWatched(const std::string& rewardedPlacement, int connection) {
    return {{"ad_type", "interstitial"},
            {"placement", rewardedPlacement},
            {"result", "watched"},
            {"connection", connection}};
}

EventParameters AdReports::InterstitialFailed(int connection) {
    return {{"ad_type", "interstitial"}, {"result", "failed"}, {"connection", connection}};
}

EventParameters AdReports::RewardedFailed(int connection) {
    return {{"ad_type", "rewarded"}, {"result", "failed"}, {"connection", connection}};
}

EventParameters AdReports::RewardedWatched(const std::string& placement, int connection) {
    return {{"ad_type", "rewarded"}, {"placement", placement}, {"result", "watched"}, {"connection", connection}};
}
