// The designer's tools, run as a designer runs them: a values file changes a gate's price in the
// game and nothing before the payment, travels in a recording, and is refused with a message when
// it is wrong; `beastbrew balance` reports figures that anyone counting the games' own event lines
// and analytics streams gets, merges sweeps made apart, and compares two value files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/ReplayRunFixture.h"
#include "engine/replay/RecordingFile.h"

using namespace replay_e2e;
using Json = nlohmann::json;

namespace {

// The lines "[time] text" of a run's output, split.
struct Line {
    // Game time in seconds, parsed from the bracketed prefix. The report's times are compared with
    // it exactly, so it must not be rounded here.
    double t;
    std::string text;
};

// Only lines that start with '[' count, so banners and summaries in the same output are skipped.
// Such a line must hold a number followed by "] ", because std::stod throws on anything else.
std::vector<Line> Lines(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '[') continue;
        const size_t close = line.find("] ");
        // For "[12.5] gate 0 opened" the bracket closes at index 5: the four characters from index
        // 1 give 12.5, and the text starts at index 7.
        lines.push_back({std::stod(line.substr(1, close - 1)), line.substr(close + 2)});
    }
    return lines;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is never scanned.
bool Starts(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
// The size check must come first: the subtraction is unsigned and would wrap for a suffix longer
// than the string, and compare would then throw.
bool Ends(const std::string& s, const std::string& p) { return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0; }

// Seed, clock start and offline mode are pinned so that two runs can be compared line by line.
// Each run also needs a preference file of its own, or it would resume from the record the other
// one saved. The coin lines are what GatePayment adds up.
std::vector<std::string> RunArgs(const std::string& seed, const std::string& seconds, const fs::path& prefs) {
    return {"run", "--seed", seed, "--seconds", seconds, "--offline", "--clock-start", "1700000000", "--prefs", prefs.string(),
            "--coin-lines"};
}

// Coins paid from the first payment until gate 0 opens, and the lines before the first payment.
struct Payment {
    // Kept positive, although the lines carry negative amounts.
    int paid = 0;
    // Stays false when the output ends before the gate opens; `paid` is then only a part of the
    // price.
    bool opened = false;
    std::vector<std::string> before;
};

// Walks the output once, switching from collecting lines to adding up payments at the first
// negative coin line, and stops at the opening so that later spending is not counted.
Payment GatePayment(const std::string& out) {
    Payment p;
    bool paying = false;
    for (const Line& l : Lines(out)) {
        // Set before the line is stored, so the first payment itself stays out of `before`. That
        // line may differ between two prices, while everything ahead of it must not.
        if (Starts(l.text, "coins -")) paying = true;
        if (!paying) p.before.push_back(std::to_string(l.t) + " " + l.text);
        // The number starts after the six characters of "coins ", and std::stoi stops at the first
        // character that is not a digit: "coins -5 (holding 25)" adds 5.
        if (paying && Starts(l.text, "coins -")) p.paid += -std::stoi(l.text.substr(6));
        if (l.text == "gate 0 opened") {
            p.opened = true;
            break;
        }
    }
    return p;
}

std::vector<double> TimesOf(const Json& j) {
    std::vector<double> v;
    for (const Json& x : j) v.push_back(x.get<double>());
    return v;
}

// What the test counts itself from one game's two files, to hold the report against.
void ExpectFiguresOfTheGame(const Json& g, const std::string& out, const std::string& analytics) {
    // Times in the order of the output; the comparisons below therefore check order as well as
    // values.
    std::vector<double> waves, stages, deaths, revivals, potions, transformations;
    // Filled with emplace, which ignores a key already present, so a repeated opening or step
    // keeps its first time.
    std::map<std::string, double> opened, steps;
    std::map<std::string, int> shown, placements;
    // Overwritten by each coin line, so it ends as the amount held after the last change, or 0 if
    // there was none.
    int holding = 0;
    for (const Line& l : Lines(out)) {
        const std::string& x = l.text;
        if (Ends(x, " complete") && Starts(x, "wave ")) waves.push_back(l.t);
        if (x == "stage won: back at the base") stages.push_back(l.t);
        if (x == "death accepted") deaths.push_back(l.t);
        if (x == "revived") revivals.push_back(l.t);
        if (Starts(x, "potion brewed")) potions.push_back(l.t);
        if (Starts(x, "transformed into the monster")) transformations.push_back(l.t);
        // The key is the first word of the line, so "rewarded advertisement shown" counts under
        // "rewarded".
        if (Ends(x, " advertisement shown")) ++shown[x.substr(0, x.find(' '))];
        // Cutting the seven characters of " opened" turns "gate 0 opened" into "gate 0", the key
        // the report uses. Chests are left out because the report's `opened` figures do not
        // include them.
        if (Ends(x, " opened") && !Starts(x, "chest")) opened.emplace(x.substr(0, x.size() - 7), l.t);
        // The key is the step arrived at, the text after the arrow: "tutorial step 3 -> 4" is
        // stored under "4".
        if (Starts(x, "tutorial step ")) steps.emplace(x.substr(x.find("-> ") + 3), l.t);
        if (Starts(x, "coins ")) holding = std::stoi(x.substr(x.find("(holding ") + 9));
    }
    std::istringstream in(analytics);
    for (std::string line; std::getline(in, line);) {
        const Json e = Json::parse(line);
        const Json& p = e["parameters"];
        // A missing result reads as null, which differs from "success", so such events are skipped
        // like failed ones.
        if (!p.contains("ad_type") || p.value("result", Json()) != "success") continue;
        // The two kinds are counted on different events: a rewarded advertisement when it starts,
        // an interstitial when it is available. The kind is put in front of the placement to keep
        // equal placement names apart.
        if (e["name"] == "video_ads_started" && p["ad_type"] == "rewarded") ++placements["rewarded/" + p["placement"].get<std::string>()];
        if (e["name"] == "video_ads_available" && p["ad_type"] == "interstitial")
            ++placements["interstitial/" + p["placement"].get<std::string>()];
    }
    EXPECT_EQ(TimesOf(g["wavesWon"]), waves);
    EXPECT_EQ(TimesOf(g["stagesWon"]), stages);
    EXPECT_EQ(TimesOf(g["deaths"]), deaths);
    EXPECT_EQ(TimesOf(g["revivals"]), revivals);
    EXPECT_EQ(TimesOf(g["potions"]), potions);
    EXPECT_EQ(TimesOf(g["transformations"]), transformations);
    using Counts = std::map<std::string, int>;
    using Moments = std::map<std::string, double>;
    EXPECT_EQ(g["adsShown"].get<Counts>(), shown);
    EXPECT_EQ(g["adPlacements"].get<Counts>(), placements);
    EXPECT_EQ(g["opened"].get<Moments>(), opened);
    // Checked in one direction: each step seen in the output must be in the report with the same
    // time.
    for (auto& [step, t] : steps) EXPECT_EQ(g["tutorialSteps"][step].get<double>(), t) << "step " << step;
    EXPECT_EQ(g["coins"].back().get<int>(), holding);
    // For 120 seconds this is 13 samples, at 0, 10, ... 120. This and the next check tie the
    // helper to two-minute games.
    EXPECT_EQ(g["coins"].size(), 120u / 10 + 1) << "a sample every 10 s from 0 to the end";
    EXPECT_EQ(g["gameSeconds"].get<double>(), 120.0);
    EXPECT_TRUE(g["stalledFrom"].is_null()) << "two minutes cannot hold ten without a wave";
}

Json ReadJson(const fs::path& p) { return Json::parse(ReadFile(p)); }

// The figures of a sweep's games by seed, without the real time each took.
std::map<uint64_t, Json> GamesBySeed(const Json& set) {
    // Keyed by seed, so two sweeps compare equal whatever order their games were played or merged
    // in.
    std::map<uint64_t, Json> out;
    // Copied, not referenced, because the set is const and the erase below changes the game.
    for (Json g : set["games"]) {
        g.erase("wallSeconds");
        out[g["seed"].get<uint64_t>()] = g;
    }
    return out;
}

}  // namespace

// Two runs differ in play only by the price of gate 0; the first payment is the point up to which
// their outputs must agree.
TEST(Values, AGateCostChangesThatGatesPaymentAndNothingBeforeIt) {
    const Scratch s("gate-cost");
    WriteFile(s / "gate.json", R"({"gate.0.cost": 50})");
    const Ran plain = RunBeastbrew(RunArgs("1", "120", s / "plain.json"), s.dir(), "plain");
    std::vector<std::string> args = RunArgs("1", "120", s / "dear.json");
    args.insert(args.end(), {"--values", (s / "gate.json").string(), "--record", (s / "dear.bbr").string()});
    const Ran dear = RunBeastbrew(args, s.dir(), "dear");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(dear.exitCode, 0) << dear.err;
    const Payment a = GatePayment(plain.out), b = GatePayment(dear.out);
    ASSERT_TRUE(a.opened && b.opened) << "the bot opens gate 0 within two minutes";
    // The default price, which the values file raises to 50 in the other run.
    EXPECT_EQ(a.paid, 30);
    EXPECT_EQ(b.paid, 50);
    // Keeps the comparison below from passing on two empty or very short lists.
    EXPECT_GT(a.before.size(), 50u);
    EXPECT_EQ(a.before, b.before) << "the game is the same up to the payment";

    // The recording keeps the values, and its replay pays the same.
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load((s / "dear.bbr").string(), r, &error)) << error;
    // An assertion, since indexing a missing section below would give an empty string that does
    // not parse.
    ASSERT_EQ(r.sections.count("values"), 1u);
    EXPECT_EQ(Json::parse(r.sections["values"]), Json::parse(R"({"gate.0.cost": 50})"));
    // No values file is passed here, so the price of 50 can come only from the recording.
    const Ran replay = RunBeastbrew({"replay", (s / "dear.bbr").string(), "--check", "--coin-lines"}, s.dir(), "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("check: passed"), std::string::npos);
    EXPECT_EQ(replay.events(), dear.events());
}

TEST(Values, AWrongValuesFileIsRefusedBeforeAnythingPlays) {
    const Scratch s("refused");
    // One case for each kind of mistake: an unknown name, a value of the wrong type, and a number
    // out of range.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"gate.7.cost": 10})", "\"gate.7.cost\" is no designer value"},
        {R"({"monster.damag": "strong"})", "\"monster.damag\" wants a number"},
        {R"({"wave.2.kills": 20000})", "\"wave.2.kills\" is 20000, outside its range 1 .. 10000"},
    };
    int n = 0;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const fs::path file = s / ("bad" + std::to_string(n++) + ".json");
        WriteFile(file, text);
        for (const char* command : {"run", "snapshot", "balance"}) {
            std::vector<std::string> args = {command, "--values", file.string()};
            if (std::string(command) == "run") args.insert(args.end(), {"--seconds", "5", "--prefs", (s / "p.json").string()});
            if (std::string(command) == "balance") args.insert(args.end(), {"--seeds", "1", "--out", (s / "out").string()});
            const Ran ran = RunBeastbrew(args, s.dir(), "bad");
            EXPECT_EQ(ran.exitCode, 2) << command;
            EXPECT_NE(ran.err.find(message), std::string::npos) << command << ": " << ran.err;
            EXPECT_TRUE(ran.events().empty()) << command << " played nothing";
        }
        // Only `run` was given this path, so its absence shows that the refusal came before any
        // save.
        EXPECT_FALSE(fs::exists(s / "p.json")) << "no record was started";
    }
}

TEST(Balance, TheReportsFiguresAreThoseOfTheGamesOwnEventLines) {
    const Scratch s("balance");
    const fs::path out = s / "report";
    // Two minutes a game, to match the 120 seconds ExpectFiguresOfTheGame expects.
    const Ran ran = RunBeastbrew({"balance", "--seeds", "4", "--minutes", "2", "--jobs", "2", "--out", out.string()}, s.dir(), "balance");
    ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    const Json j = ReadJson(out / "balance.json");
    ASSERT_EQ(j["sets"].size(), 1u);
    const Json& set = j["sets"][0];
    ASSERT_EQ(set["games"].size(), 4u);
    int waves = 0;
    for (const Json& g : set["games"]) {
        const std::string base = "seed-" + std::to_string(g["seed"].get<uint64_t>());
        SCOPED_TRACE(base);
        ExpectFiguresOfTheGame(g, ReadFile(out / "games" / "default" / (base + ".txt")),
                               ReadFile(out / "games" / "default" / (base + ".events.jsonl")));
        waves += static_cast<int>(g["wavesWon"].size());
    }
    // Without a single win, the wave comparisons above would only have matched empty lists.
    EXPECT_GT(waves, 0) << "the bot wins waves within two minutes";

    // Each game is the one `run` plays with the same seed.
    const Ran alone = RunBeastbrew(RunArgs("3", "120", s / "alone.json"), s.dir(), "alone");
    // Wraps the kept text in a Ran so that events() filters both sides in the same way.
    Ran kept;
    kept.out = ReadFile(out / "games" / "default" / "seed-3.txt");
    EXPECT_EQ(alone.events(), kept.events());

    // One page that opens from disk: inline plots, nothing fetched.
    const std::string html = ReadFile(out / "report.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Coins held"), std::string::npos);
    EXPECT_NE(html.find("Stalled games"), std::string::npos);
    for (const char* outside : {"http:", "https:", "<script", "<link", "src="}) EXPECT_EQ(html.find(outside), std::string::npos) << outside;

    // Two sweeps of two seeds each, merged, are the sweep of four.
    const Ran first = RunBeastbrew({"balance", "--seeds", "2", "--minutes", "2", "--out", (s / "a").string()}, s.dir(), "a");
    // Starting at seed 3, this sweep plays 3 and 4; with 1 and 2 from the first it covers the four
    // seeds above without overlap.
    const Ran second =
        RunBeastbrew({"balance", "--seeds", "2", "--first-seed", "3", "--minutes", "2", "--out", (s / "b").string()}, s.dir(), "b");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Inputs are given both as a report directory and as its JSON file. The first sweep is named
    // twice on purpose, to bring up the duplicate message checked below.
    const Ran merge = RunBeastbrew({"balance", "--merge", (s / "a").string(), (s / "b" / "balance.json").string(),
                                    (s / "a").string(), "--out", (s / "merged").string()},
                                   s.dir(), "merge");
    ASSERT_EQ(merge.exitCode, 0) << merge.err;
    EXPECT_NE(merge.err.find("already in the report; kept once"), std::string::npos);
    const Json merged = ReadJson(s / "merged" / "balance.json");
    ASSERT_EQ(merged["sets"].size(), 1u);
    EXPECT_EQ(GamesBySeed(merged["sets"][0]), GamesBySeed(set));
    EXPECT_TRUE(fs::exists(s / "merged" / "report.html"));
}

TEST(Balance, ComparePlaysTheSameSeedsUnderTwoValueFiles) {
    const Scratch s("compare");
    WriteFile(s / "cheap.json", R"({"gate.0.cost": 10})");
    WriteFile(s / "dear.json", R"({"gate.0.cost": 60})");
    const fs::path out = s / "report";
    const Ran ran = RunBeastbrew({"balance", "--compare", (s / "cheap.json").string(), (s / "dear.json").string(), "--seeds",
                                  "2", "--minutes", "2", "--out", out.string()},
                                 s.dir(), "compare");
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const Json j = ReadJson(out / "balance.json");
    ASSERT_EQ(j["sets"].size(), 2u);
    // Sets follow the order of the arguments and are named after the file, without its directory.
    EXPECT_EQ(j["sets"][0]["name"], "cheap.json");
    EXPECT_EQ(j["sets"][1]["name"], "dear.json");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(j["sets"][i]["games"].size(), 2u);
        EXPECT_EQ(j["sets"][i]["games"][0]["seed"], 1);
        EXPECT_EQ(j["sets"][i]["games"][1]["seed"], 2);
    }
    // The cheap gate opens no later than the dear one, game by game.
    for (int g = 0; g < 2; ++g) {
        const Json& cheap = j["sets"][0]["games"][g]["opened"];
        const Json& dear = j["sets"][1]["games"][g]["opened"];
        ASSERT_TRUE(cheap.contains("gate 0"));
        // The dear gate may still be closed after two minutes; that also counts as no earlier than
        // the cheap one, so there is no time to compare.
        if (dear.contains("gate 0")) {
            EXPECT_LE(cheap["gate 0"].get<double>(), dear["gate 0"].get<double>());
        }
    }
    const std::string html = ReadFile(out / "report.html");
    EXPECT_NE(html.find("cheap.json"), std::string::npos);
    EXPECT_NE(html.find("dear.json"), std::string::npos);
}
