#pragma once
// The balance report: one HTML page, self-contained (inline SVG plots and styles, no script, no
// address outside the page), that shows one or two sets of games side by side, each plot with
// every set in its own colour. Also the JSON file of every game's figures the page is made from,
// which `balance --merge` reads back.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BalanceGame.h"

struct BalanceSet {
    std::string name;        // "default", or the values file's name
    std::string valuesFile;  // where the values came from (empty: the defaults)
    std::string values;      // the overrides, canonical JSON (empty: none)
    double minutes = 0;      // game minutes each game was to play
    double clockStart = 0;   // the stepped clock's start of every game (to replay one)
    std::vector<BalanceGame> games;
};

class BalanceReport {
public:
    static constexpr const char* kFormat = "beastbrew-balance 1";

    static nlohmann::json ToJson(const std::vector<BalanceSet>& sets, double wallSeconds, int jobs);
    // False, with a message, for a file that is not a balance file of this format.
    static bool FromJson(const nlohmann::json& j, std::vector<BalanceSet>& sets, std::string& error);
    // The page. `wallSeconds` and `jobs` describe the sweep (0 when unknown, as after a merge).
    static std::string Html(const std::vector<BalanceSet>& sets, double wallSeconds, int jobs);
    // The command that plays one game of a set again.
    static std::string ReplayCommand(const BalanceSet& set, const BalanceGame& g);
};
