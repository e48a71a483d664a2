/*
 * Turns the text a finished run left behind into figures, and carries those figures to and from
 * JSON. Read goes through the event lines once, sorts each by how its text begins and collects
 * times in game seconds. The coin samples and the stall are worked out afterwards, because both
 * need the complete lists and the game's length. Advertisement placements come from the second
 * text, which holds one JSON object a line. ToJson and FromJson have to agree on their keys, so a
 * figure added to one needs its counterpart in the other.
 */
#include "BalanceGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using Json = nlohmann::json;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "[  123.45] text" -> time and text.
bool SplitLine(const std::string& line, double& t, std::string& text) {
    // A stamp such as "[  123.45] " takes 11 characters, so 12 is the least that leaves any text
    // after it.
    if (line.size() < 12 || line[0] != '[') return false;
    const size_t close = line.find("] ");
    if (close == std::string::npos) return false;
    char* end = nullptr;
    t = std::strtod(line.c_str() + 1, &end);
    // strtod skips the padding blanks. An end that has not moved means there was no number, and
    // the finite check turns away "inf" and "nan", which strtod also accepts.
    if (end == line.c_str() + 1 || !std::isfinite(t)) return false;
    text = line.substr(close + 2);
    return true;
}

// The number after "<key> " in the text ("coins 40" -> 40).
std::optional<long> NumberAfter(const std::string& text, const std::string& key) {
    // The first match is taken, even inside a longer word, so a key has to be distinct within the
    // lines it is used on.
    const size_t at = text.find(key + " ");
    if (at == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const char* start = text.c_str() + at + key.size() + 1;
    const long v = std::strtol(start, &end, 10);
    if (end == start) return std::nullopt;
    return v;
}

// A missing key gives an empty string and a value of another type gives its JSON text (3 becomes
// "3"), so callers can compare and join the result without checking it.
std::string Text(const Json& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

void CountAds(BalanceGame& g, const std::string& analyticsLines) {
    std::istringstream in(analyticsLines);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off a broken or cut-off line comes back as discarded and is
        // skipped, while the lines after it still count.
        const Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string()) continue;
        const std::string name = j["name"].get<std::string>();
        const Json params = j.value("parameters", Json::object());
        if (!params.is_object()) continue;
        const std::string kind = Text(params, "ad_type"), result = Text(params, "result");
        // A rewarded ad on screen is reported as started with success; an interstitial past its
        // cooldown reports its placement as available with success, and is then shown.
        if (name == "video_ads_started" && kind == "rewarded" && result == "success")
            ++g.adPlacements["rewarded/" + Text(params, "placement")];
        if (name == "video_ads_available" && kind == "interstitial" && result == "success")
            ++g.adPlacements["interstitial/" + Text(params, "placement")];
    }
}

// A missing key or one that holds no array reads as an empty list, and entries that are not
// numbers are dropped.
std::vector<double> Times(const Json& j, const char* key) {
    std::vector<double> out;
    if (j.contains(key) && j[key].is_array())
        for (const Json& v : j[key])
            if (v.is_number()) out.push_back(v.get<double>());
    return out;
}

}  // namespace

BalanceGame BalanceGame::Read(uint64_t seed, const std::string& eventLines, const std::string& analyticsLines) {
    BalanceGame g;
    g.seed = seed;
    std::vector<std::pair<double, int>> holding;  // coins held from each time on
    std::istringstream in(eventLines);
    for (std::string line; std::getline(in, line);) {
        // The summary has no "[time]" in front, so it must be picked out before SplitLine, which
        // would reject it.
        if (StartsWith(line, "game time ")) {
            // The summary: "game time 600.0 s, wall time 10.2 s, ..."
            g.gameSeconds = std::strtod(line.c_str() + 10, nullptr);
            const size_t wall = line.find("wall time ");
            if (wall != std::string::npos) g.wallSeconds = std::strtod(line.c_str() + wall + 10, nullptr);
            continue;
        }
        double t = 0;
        std::string text;
        if (!SplitLine(line, t, text)) continue;
        if (StartsWith(text, "record: ")) {
            // One record line can carry both figures, hence two separate checks. For the step,
            // emplace leaves an existing entry alone, so a step reported again keeps its first
            // time.
            if (auto c = NumberAfter(text, "coins")) holding.emplace_back(t, static_cast<int>(*c));
            if (auto s = NumberAfter(text, "tutorial step")) g.tutorialSteps.emplace(static_cast<int>(*s), t);
        } else if (StartsWith(text, "coins ")) {
            if (auto c = NumberAfter(text, "(holding")) holding.emplace_back(t, static_cast<int>(*c));
        } else if (StartsWith(text, "tutorial step ")) {
            const size_t arrow = text.find("-> ");
            if (arrow != std::string::npos) g.tutorialSteps.emplace(std::atoi(text.c_str() + arrow + 3), t);
        } else if (StartsWith(text, "wave ") && text.size() > 9 && text.compare(text.size() - 9, 9, " complete") == 0) {
            g.wavesWon.push_back(t);
        } else if (text == "stage won: back at the base") {
            g.stagesWon.push_back(t);
        } else if (text == "death accepted") {
            g.deaths.push_back(t);
        } else if (text == "revived") {
            g.revivals.push_back(t);
        } else if (StartsWith(text, "potion brewed")) {
            g.potions.push_back(t);
        } else if (StartsWith(text, "transformed into the monster")) {
            g.transformations.push_back(t);
        } else if (text == "rewarded advertisement shown" || text == "interstitial advertisement shown") {
            ++g.adsShown[text.substr(0, text.find(' '))];
        } else if ((StartsWith(text, "gate ") || StartsWith(text, "reception point ") || StartsWith(text, "potion slot ")) &&
                   text.size() > 7 && text.compare(text.size() - 7, 7, " opened") == 0) {
            // Cutting the 7 characters of " opened" turns "gate 0 opened" into the key "gate 0"; a
            // second opening of the same name does not replace the first time.
            g.opened.emplace(text.substr(0, text.size() - 7), t);
        }
    }
    // Without a usable summary the time of the last coin report stands in for the length, which
    // the sampling and the stall check below both depend on.
    if (g.gameSeconds <= 0 && !holding.empty()) g.gameSeconds = holding.back().first;

    // Coins held at each sample: the last change at or before it.
    size_t next = 0;
    // Samples before the first report take its value. With reports of 0 at 0 s, 40 at 12.5 s and
    // 35 at 27 s in a 30 s game, the samples at 0, 10, 20 and 30 s are 0, 0, 40 and 35. The
    // tolerance of 1e-9 keeps a report that falls right on a sample from slipping to the next one.
    int held = holding.empty() ? 0 : holding.front().second;
    for (int i = 0; i * kSampleSeconds <= g.gameSeconds + 1e-9; ++i) {
        const double at = i * kSampleSeconds;
        while (next < holding.size() && holding[next].first <= at + 1e-9) held = holding[next++].second;
        g.coins.push_back(held);
    }

    // The first stretch of kStallSeconds without a wave won, counted from the start and to the end.
    double last = 0;
    // Stops at the first gap that is long enough, leaving its start in last. Wins at 100, 650 and
    // 1400 s give gaps of 100, 550 and 750 s, so last stays at 650.
    for (double t : g.wavesWon) {
        if (t - last >= kStallSeconds) break;
        last = t;
    }
    // The gap ends at the next win, or at the end of the game if none follows. A last win at 500 s
    // is a stall in a game of 1200 s (700 s without a win) but not in one of 900 s.
    const double nextWin = [&] {
        for (double t : g.wavesWon)
            if (t > last) return t;
        return g.gameSeconds;
    }();
    if (nextWin - last >= kStallSeconds) g.stalledFrom = last;

    CountAds(g, analyticsLines);
    return g;
}

int BalanceGame::StageAt(double t) const {
    // The comparison is strict, so the moment of a win still belongs to the stage just won: with
    // stages won at 300 and 800 s, 300 is in stage 1, 301 in stage 2 and 900 in stage 3.
    return 1 + static_cast<int>(std::count_if(stagesWon.begin(), stagesWon.end(), [t](double s) { return s < t; }));
}

nlohmann::json BalanceGame::ToJson() const {
    Json j = Json::object();
    j["seed"] = seed;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["coins"] = coins;
    Json steps = Json::object();
    // JSON object keys are text, so the step number is written as a string and FromJson turns it
    // back with atoi.
    for (auto& [step, t] : tutorialSteps) steps[std::to_string(step)] = t;
    j["tutorialSteps"] = steps;
    j["wavesWon"] = wavesWon;
    j["stagesWon"] = stagesWon;
    j["deaths"] = deaths;
    j["revivals"] = revivals;
    j["potions"] = potions;
    j["transformations"] = transformations;
    j["adsShown"] = adsShown;
    j["adPlacements"] = adPlacements;
    j["opened"] = opened;
    j["stalledFrom"] = stalledFrom ? Json(*stalledFrom) : Json(nullptr);
    return j;
}

bool BalanceGame::FromJson(const nlohmann::json& j, BalanceGame& g, std::string& error) {
    // The object check comes first because the key lookups after it need an object. Seeds have to
    // be unsigned integers, so a negative or fractional one is refused.
    if (!j.is_object() || !j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("gameSeconds") ||
        !j["gameSeconds"].is_number() || !j.contains("coins") || !j["coins"].is_array()) {
        error = "a game's figures lack its seed, game time or coins";
        return false;
    }
    // The target is reset only after the checks, so refused input leaves it as it was, and
    // accepted input keeps nothing from an earlier game.
    g = BalanceGame{};
    g.seed = j["seed"].get<uint64_t>();
    g.gameSeconds = j["gameSeconds"].get<double>();
    g.wallSeconds = j.value("wallSeconds", 0.0);
    for (const Json& c : j["coins"])
        if (c.is_number_integer()) g.coins.push_back(c.get<int>());
    if (j.contains("tutorialSteps") && j["tutorialSteps"].is_object())
        for (auto& [k, v] : j["tutorialSteps"].items())
            if (v.is_number()) g.tutorialSteps[std::atoi(k.c_str())] = v.get<double>();
    g.wavesWon = Times(j, "wavesWon");
    g.stagesWon = Times(j, "stagesWon");
    g.deaths = Times(j, "deaths");
    g.revivals = Times(j, "revivals");
    g.potions = Times(j, "potions");
    g.transformations = Times(j, "transformations");
    // Both count maps have the same shape, so one loop fills them through a pointer to each.
    for (auto [key, into] : {std::pair{"adsShown", &g.adsShown}, std::pair{"adPlacements", &g.adPlacements}})
        if (j.contains(key) && j[key].is_object())
            for (auto& [k, v] : j[key].items())
                if (v.is_number_integer()) (*into)[k] = v.get<int>();
    if (j.contains("opened") && j["opened"].is_object())
        for (auto& [k, v] : j["opened"].items())
            if (v.is_number()) g.opened[k] = v.get<double>();
    // ToJson writes null for a game that never stalled; null is not a number, so the field stays
    // unset.
    if (j.contains("stalledFrom") && j["stalledFrom"].is_number()) g.stalledFrom = j["stalledFrom"].get<double>();
    return true;
}
