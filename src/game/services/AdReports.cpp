/*
 * Fills a caller's parameter list for one ad event per function, through a temporary Writer whose
 * Set calls are chained. The functions keep no state and send nothing; the caller supplies the
 * connectivity result. The order of the Set calls is the order of the keys in the report.
 */
#include "game/services/AdReports.h"

using engine::EventParameters;
using Writer = EventParameters::Writer;

void AdReports::InterstitialAvailable(EventParameters& out, const std::string& place, bool ready, int connection,
                                      int level, int levelCount) {
    // Readiness becomes text here: ready == false gives "not_available".
    Writer(out)
        .Set("ad_type", "interstitial")
        .Set("placement", place)
        .Set("result", ready ? "success" : "not_available")
        .Set("connection", connection)
        .Set("level", level)
        .Set("level_count", levelCount);
}

void AdReports::RewardedAvailable(EventParameters& out, const std::string& placement, bool ready, int connection) {
    // Here ready is passed as a bool, so the same "result" key holds a boolean in this report and
    // text in the interstitial one.
    Writer(out).Set("ad_type", "rewarded").Set("placement", placement).Set("result", ready).Set("connection", connection);
}

void AdReports::RewardedStarted(EventParameters& out, const std::string& placement, int connection) {
    // A started rewarded ad is marked "success", a started interstitial "start".
    Writer(out).Set("ad_type", "rewarded").Set("placement", placement).Set("result", "success").Set("connection", connection);
}

void AdReports::InterstitialStarted(EventParameters& out, int connection) {
    Writer(out).Set("ad_type", "interstitial").Set("placement", "after_level").Set("result", "start").Set("connection", connection);
}

void AdReports::InterstitialWatched(EventParameters& out, const std::string& rewardedPlacement, int connection) {
    Writer(out)
        .Set("ad_type", "interstitial")
        .Set("placement", rewardedPlacement)
        .Set("result", "watched")
        .Set("connection", connection);
}

void AdReports::InterstitialFailed(EventParameters& out, int connection) {
    Writer(out).Set("ad_type", "interstitial").Set("result", "failed").Set("connection", connection);
}

void AdReports::RewardedFailed(EventParameters& out, int connection) {
    Writer(out).Set("ad_type", "rewarded").Set("result", "failed").Set("connection", connection);
}

// Differs from RewardedStarted only in its result, "watched" instead of "success".
void AdReports::RewardedWatched(EventParameters& out, const std::string& placement, int connection) {
    Writer(out).Set("ad_type", "rewarded").Set("placement", placement).Set("result", "watched").Set("connection", connection);
}
