// The game started on saved records holding numbers no real game reaches: every value is moved
// into the range the game can use when the record is read, the game then plays for some seconds
// without freezing, overflowing (the sanitizer build checks every sum and conversion) or saving a
// value that the next start would have to move again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/platform/PreferenceStore.h"
#include "game/save/RecordLimits.h"
#include "game/save/SaveLoadData.h"
#include "game/save/SaveLoadSystem.h"

using e2e::E2eFiles;
using e2e::GameSession;

namespace {

std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// Every whole-number member of the game record set to v.
std::string EveryCount(const std::string& v) {
    std::string game;
    for (const char* k : {"Level", "Ant", "Scprpion", "Crab", "Bron", "Coins", "AntStation", "ScorpionStation", "CrabStation",
                          "BronStation", "CurentWave", "WaveCount", "MakeBottels", "TutorialStep", "Boss"})
        game += std::string(game.empty() ? "" : ",") + "\"" + k + "\":{\"Value\":" + v + "}";
    game += ",\"StationPointsCoin\":[" + Repeat(v, 4) + "],\"ReceptonPointsCoin\":[" + Repeat(v, 4) + "],\"GateCoin\":[" +
            Repeat(v, 4) + "]";
    return R"({"Game":{)" + game + "}}";
}

void ExpectUsable(const GameData& g, const std::string& name) {
    using namespace record_limits;
    for (int v : {g.Ant.Value(), g.Scprpion.Value(), g.Crab.Value(), g.Bron.Value(), g.Coins.Value(), g.AntStation.Value(),
                  g.ScorpionStation.Value(), g.CrabStation.Value(), g.BronStation.Value(), g.CurentWave.Value(),
                  g.WaveCount.Value(), g.MakeBottels.Value()}) {
        EXPECT_GE(v, 0) << name;
        EXPECT_LE(v, kMaxCount) << name;
    }
    EXPECT_GE(g.Level.Value(), kMinLevel) << name;
    EXPECT_GE(g.TutorialStep.Value(), 0) << name;
    EXPECT_LE(g.TutorialStep.Value(), kMaxTutorialStep) << name;
    EXPECT_GE(g.Boss.Value(), kMinBoss) << name;
    for (int n : g.WaveCounts) {
        EXPECT_GE(n, kMinStageWaves) << name;
        EXPECT_LE(n, kMaxStageWaves) << name;
    }
}

}  // namespace

TEST(HostileRecord, ExtremeNumbersAreMovedIntoRangeAndTheGamePlaysOn) {
    struct Case {
        std::string name;
        std::string record;
    };
    const std::vector<Case> cases = {
        {"wave counts of 2147483647", R"({"Game":{"WaveCounts":[)" + Repeat("2147483647", 18) + "]}}"},
        {"every count at INT_MAX", EveryCount("2147483647")},
        {"every count at INT_MIN", EveryCount("-2147483648")},
        {"negative coins, level, wave and tutorial step",
         R"({"Game":{"Coins":{"Value":-5},"Level":{"Value":-3},"CurentWave":{"Value":-1},"TutorialStep":{"Value":-1}}})"},
        {"a station store of 2147483647 at an open point", R"({"Game":{"AntStation":{"Value":2147483647},"Tutor":{"Value":false}}})"},
        {"stages of no waves, a wave past the end", R"({"Game":{"WaveCounts":[0,0,0],"CurentWave":{"Value":2147483647}}})"},
    };
    for (const Case& c : cases) {
        E2eFiles files("hostile-record");
        files.Store(c.record);
        {
            GameSession s(files.prefs());
            ASSERT_TRUE(s.PlayUntil([] { return SaveLoadSystem::Instance() && SaveLoadSystem::Instance()->HasData(); }, 1));
            ExpectUsable(GameSession::Game(), c.name + " (as read)");
            EXPECT_FALSE(s.PlayUntil([] { return false; }, 6)) << c.name;
            ExpectUsable(GameSession::Game(), c.name + " (after play)");
            s.SettleSaves();
        }
        // What the game saved reads back with nothing to move.
        engine::PreferenceStore store(files.prefs());
        SaveLoadData::ReadReport report;
        auto stored = SaveLoadData::FromJson(store.GetString("Data"), nullptr, &report);
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(report.clamped, 0u) << c.name << ": " << report.Summary();
        ExpectUsable(stored->Game, c.name + " (stored)");
    }
}
