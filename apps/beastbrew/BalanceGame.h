#pragma once
// The figures of one game of a balance sweep, read from what the game itself reported: the
// runner's event lines (`run --coin-lines`: coins, tutorial steps, waves, stages, deaths,
// revivals, potions, transformations, advertisements on screen, openings) and the analytics
// stream of the same run (`--events`: which placement each advertisement was shown for). Nothing
// here watches the game while it runs, so the figures are exactly what anyone reading the two
// files would count.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BalanceGame {
    // Coins held are sampled at this spacing of game time, from 0 to the end.
    static constexpr double kSampleSeconds = 10;
    // A game stalls when no wave is won for this long.
    static constexpr double kStallSeconds = 600;

    uint64_t seed = 0;
    double gameSeconds = 0;  // game time played
    double wallSeconds = 0;  // real time it took
    std::vector<int> coins;  // coins held at 0, kSampleSeconds, 2 kSampleSeconds, ... up to gameSeconds
    std::map<int, double> tutorialSteps;  // first time each tutorial step was reached (the start's included)
    std::vector<double> wavesWon, stagesWon, deaths, revivals, potions, transformations;
    std::map<std::string, int> adsShown;      // by kind: "rewarded", "interstitial"
    std::map<std::string, int> adPlacements;  // "<kind>/<placement>" from the analytics stream
    std::map<std::string, double> opened;     // "gate 0", "reception point 1", "potion slot 2": when
    std::optional<double> stalledFrom;        // start of the first ten minutes with no wave won

    // Reads the runner's standard output and the analytics JSON Lines of one run.
    static BalanceGame Read(uint64_t seed, const std::string& eventLines, const std::string& analyticsLines);
    // The stage (1, 2, ...) a moment of the game belongs to: one more than the stages won before it.
    int StageAt(double t) const;

    nlohmann::json ToJson() const;
    // False for JSON that is not a game's figures (a merge of files made elsewhere).
    static bool FromJson(const nlohmann::json& j, BalanceGame& out, std::string& error);
};
