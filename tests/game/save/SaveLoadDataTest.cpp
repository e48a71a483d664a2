/*
 * Pins down the text form of the saved record and how tolerant its reader is. ToJson output is
 * compared with a golden text, and FromJson is fed partial, odd, broken and oversized texts. Three
 * outcomes are kept apart: a missing or unknown member leaves the default, a value of the wrong
 * shape refuses the whole text with an error that names its path, and a number out of range is
 * moved to a usable one and counted in a ReadReport. Most tests write the result out again, so a
 * change to any other member shows as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/save/RecordLimits.h"
#include "game/save/SaveLoadData.h"

namespace {
// The golden text fixes the key spellings, the member order and the defaults all at once. The keys
// stand as the record writes them, odd spellings included: FromJson ignores a key it does not
// know, so a renamed key would quietly turn saved progress into defaults.
const std::string kFreshGame =
    R"("Game":{"Level":{"Value":1},"Ant":{"Value":0},"Scprpion":{"Value":0},"Crab":{"Value":0},"Bron":{"Value":0},)"
    R"("Coins":{"Value":0},"AntStation":{"Value":0},"ScorpionStation":{"Value":0},"CrabStation":{"Value":0},)"
    R"("BronStation":{"Value":0},"AntStationFill":{"Value":0.0},"ScorpionStationFill":{"Value":0.0},)"
    R"("CrabStationFill":{"Value":0.0},"BronStationFill":{"Value":0.0},"CurentWave":{"Value":0},)"
    R"("WaveCount":{"Value":0},"MakeBottels":{"Value":0},"TutorialStep":{"Value":0},"Boss":{"Value":0},)"
    R"("FinishWave":{"Value":false},"Tutor":{"Value":true},"CanShowAds":{"Value":false},)"
    R"("OpenHolder":{"Value":false},"FirstStart":{"Value":true},"SetStation":[0,0,0,0],)"
    R"("Gates":[false,false,false,false],"ReceptionPoints":[true,false,false,false],)"
    R"("OpenRes":[true,false,false,false],"StationPoints":[true,false,false,false],)"
    R"("StationPointsCoin":[0,0,0,0],"ReceptonPointsCoin":[0,0,0,0],"GateCoin":[0,0,0,0],)"
    R"("WaveCounts":[1,2,3,3,3,3,1,2,3,3,3,3,1,2,3,3,3,3]})";
const std::string kFreshSettings =
    R"("Settings":{"SoundEnabled":{"Value":true},"MusicEnabled":{"Value":true},"VibrationEnabled":{"Value":true}})";
const std::string kFreshTutorial = R"("TutorialData":{"Passed":{"Value":[]}})";
const std::string kFresh = "{" + kFreshGame + "," + kFreshSettings + "," + kFreshTutorial + "}";

// A failed read marks the test as failed but still returns null, so callers assert on the pointer
// before they use it.
std::unique_ptr<SaveLoadData> Read(const std::string& text) {
    std::string error;
    auto d = SaveLoadData::FromJson(text, &error);
    EXPECT_TRUE(d) << error;
    return d;
}
}  // namespace

TEST(SaveLoadData, FreshRecordWritesTheGoldenTextAndReadsItBack) {
    SaveLoadData fresh;
    EXPECT_EQ(fresh.ToJson(), kFresh);
    auto back = Read(kFresh);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), kFresh);
}

TEST(SaveLoadData, PartialTextKeepsDefaultsForEverythingElse) {
    auto d = Read(R"({"Game":{"Coins":{"Value":250}}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.Coins.Value(), 250);
    // Comparing the whole text with a fresh record that differs in Coins alone catches any other
    // default lost while reading.
    SaveLoadData fresh;
    fresh.Game.Coins.SetValue(250);
    EXPECT_EQ(d->ToJson(), fresh.ToJson());
    EXPECT_EQ(d->Game.Level.Value(), 1);
    EXPECT_TRUE(d->Game.Tutor.Value());
    // The default list is the run 1,2,3,3,3,3 three times over, hence 18 entries.
    EXPECT_EQ(d->Game.WaveCounts.size(), 18u);
}

TEST(SaveLoadData, UnknownKeysAreIgnoredAndMissingMembersKeepDefaults) {
    // Unknown names are tried at three levels: beside Game, inside Game, and inside a box next to
    // its Value. The empty Settings object is accepted too and leaves its defaults.
    auto d = Read(R"({"Extra":1,"Game":{"Nope":{"Value":3},"Boss":{"Value":-1,"Other":2}},"Settings":{}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.Level.Value(), 1);
    EXPECT_EQ(d->Game.Boss.Value(), -1);
    // An ignored key is dropped for good, since the next text is written from the known members
    // alone.
    EXPECT_EQ(d->ToJson().find("Nope"), std::string::npos);
}

TEST(SaveLoadData, ArraysTakeTheLengthOfTheText) {
    // An array in the text replaces the default one instead of being laid over it: WaveCounts
    // shrinks from 18 entries to 2 and Gates grows from 4 to 5. Code that indexes these lists
    // cannot rely on the default length.
    auto d = Read(R"({"Game":{"WaveCounts":[2,5],"Gates":[true,false,true,false,true],"SetStation":[4,0,2,0]},)"
                  R"("TutorialData":{"Passed":{"Value":[0,0,3]}}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.WaveCounts, (std::vector<int>{2, 5}));
    EXPECT_EQ(d->Game.Gates, (std::vector<bool>{true, false, true, false, true}));
    // Stations are saved as the numbers of the enum, 4 for Bron and 2 for Scorpoion, so
    // renumbering ResType would change what existing saves mean.
    EXPECT_EQ(d->Game.SetStation[0], ResType::Bron);
    EXPECT_EQ(d->Game.SetStation[2], ResType::Scorpoion);
    EXPECT_EQ(d->TutorialData.Passed.Value(), (std::vector<int>{0, 0, 3}));
    EXPECT_NE(d->ToJson().find(R"("WaveCounts":[2,5])"), std::string::npos);
    EXPECT_NE(d->ToJson().find(R"("Passed":{"Value":[0,0,3]})"), std::string::npos);
}

TEST(SaveLoadData, FloatsUseTheShortestFormThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // A whole number keeps its ".0", and a third needs eight digits before it reads back as the
    // same float.
    for (Case c : {Case{3.f, "3.0"}, Case{0.f, "0.0"}, Case{0.1f, "0.1"}, Case{12.5f, "12.5"},
                   Case{1.f / 3.f, "0.33333334"}, Case{-2.25f, "-2.25"}}) {
        SaveLoadData d;
        d.Game.CrabStationFill.SetValue(c.value);
        const std::string json = d.ToJson();
        // The closing brace is part of the searched text, so "0.1" cannot match the beginning of a
        // longer number such as 0.10000000149011612.
        EXPECT_NE(json.find(std::string(R"("CrabStationFill":{"Value":)") + c.text + "}"), std::string::npos)
            << c.text << " in " << json;
        SaveLoadData::ReadReport report;
        auto back = SaveLoadData::FromJson(json, nullptr, &report);
        ASSERT_TRUE(back);
        // No brewing time is spent below zero: a negative one reads back as none, and says so.
        EXPECT_EQ(back->Game.CrabStationFill.Value(), std::max(c.value, 0.f));
        // Of these values just -2.25 lies below zero, so it alone is counted as moved.
        EXPECT_EQ(report.clamped, c.value < 0.f ? 1u : 0u) << c.text;
    }
    // A long double-precision form (from another writer) reads as the nearest float.
    auto d = Read(R"({"Game":{"AntStationFill":{"Value":0.10000000149011612}}})");
    EXPECT_EQ(d->Game.AntStationFill.Value(), 0.1f);
}

TEST(SaveLoadData, WholeNumbersWithAPointReadAsIntegers) {
    // 250.0 has no fraction and is taken as 250, whereas 2.5 for the same member is refused in the
    // next test.
    auto d = Read(R"({"Game":{"Coins":{"Value":250.0},"StationPointsCoin":[1.0,2,3,4]}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.Coins.Value(), 250);
    EXPECT_EQ(d->Game.StationPointsCoin[0], 1);
}

TEST(SaveLoadData, UnreadableTextsAreReportedNotHalfLoaded) {
    struct Case {
        const char* text;
        const char* where;  // fragment of the error
    };
    // Each error has to name the path down to the member or array index, as in Game.Gates[1],
    // where the first entry is fine and the second is a string. Unlike a number out of range, one
    // wrong type refuses the whole text, so no record comes back with a part of it loaded.
    for (Case c : {Case{"not json", "parse"}, Case{"[1,2]", "the record"}, Case{R"({"Game":5})", "Game"},
                   Case{R"({"Game":{"Coins":{"Value":"abc"}}})", "Game.Coins.Value"},
                   Case{R"({"Game":{"Coins":250}})", "Game.Coins"},
                   Case{R"({"Game":{"Coins":{"Value":2.5}}})", "Game.Coins.Value"},
                   Case{R"({"Game":{"Tutor":{"Value":1}}})", "Game.Tutor.Value"},
                   Case{R"({"Game":{"Gates":[true,"x"]}})", "Game.Gates[1]"},
                   Case{R"({"Game":{"SetStation":["x"]}})", "Game.SetStation[0]"},
                   Case{R"({"TutorialData":{"Passed":{"Value":{}}}})", "TutorialData.Passed.Value"},
                   // A box of another shape is not a missing box.
                   Case{R"({"Game":{"Level":{}}})", "Game.Level: expected an object with \"Value\""},
                   Case{R"({"Game":{"Coins":{"a":1}}})", "Game.Coins: expected an object with \"Value\""},
                   Case{R"({"Settings":{"SoundEnabled":{"value":true}}})", "Settings.SoundEnabled"},
                   Case{R"({"TutorialData":{"Passed":{"Values":[1]}}})", "TutorialData.Passed"},
                   Case{R"({"Game":{"AntStationFill":{"Value":"1"}}})", "Game.AntStationFill.Value"},
                   Case{R"({"Game":{"WaveCounts":[1,[2]]}})", "Game.WaveCounts[1]"}}) {
        std::string error;
        EXPECT_EQ(SaveLoadData::FromJson(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(SaveLoadData, NotANumberIsWrittenAsNullAndReadsBackAsNoTimeSpent) {
    // A brewing time of NaN would never reach the potion's time: the point would brew for ever.
    SaveLoadData d;
    // JSON has no NaN, so the writer puts null in its place. The reader must accept null for this
    // float, or the record could not load its own text.
    d.Game.BronStationFill.SetValue(std::nanf(""));
    const std::string json = d.ToJson();
    EXPECT_NE(json.find(R"("BronStationFill":{"Value":null})"), std::string::npos) << json;
    SaveLoadData::ReadReport report;
    auto back = SaveLoadData::FromJson(json, nullptr, &report);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Game.BronStationFill.Value(), 0.f);
    // Null counts as a moved value, so the loss shows in the report.
    EXPECT_EQ(report.clamped, 1u);
}

namespace {
// Wraps the inner text in matching brackets: Nested(2, "1") gives [[1]]. The depth must not be
// negative, because it is cast to size_t.
std::string Nested(int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}
}  // namespace

TEST(SaveLoadData, TextsTooDeepOrTooLargeForARecordAreRefusedBeforeParsing) {
    struct Case {
        std::string name;
        std::string text;
        const char* error;
    };
    // As many spaces as the size bound allows, so any record placed in front of them goes over it,
    // although trailing spaces are valid JSON.
    const std::string pad(SaveLoadData::kMaxTextBytes, ' ');
    // The expected fragment tells which of the two bounds refused the text. The run of 100000
    // opening braces is not valid JSON at all, yet it must be reported as too deep and not as a
    // parse error, which shows that the depth is checked first.
    for (const Case& c : {
             Case{"unknown member nested 100000 deep", R"({"Game":{"X":)" + Nested(100000, "1") + R"(,"Coins":{"Value":3}}})",
                  "nests deeper"},
             Case{"a box nested 100000 deep", R"({"Game":{"Coins":{"Value":)" + Nested(100000, "") + "}}}", "nests deeper"},
             Case{"objects nested 100000 deep", std::string(100000, '{'), "nests deeper"},
             Case{"the whole text an array 100000 deep", Nested(100000, ""), "nests deeper"},
             Case{"one level past the bound", R"({"Game":{"X":)" + Nested(SaveLoadData::kMaxDepth, "") + "}}", "nests deeper"},
             Case{"larger than a record can be", R"({"Game":{"Coins":{"Value":3}}})" + pad, "bytes, more than"},
         }) {
        std::string error;
        EXPECT_EQ(SaveLoadData::FromJson(c.text, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << " -> " << error;
    }
    // Within the bounds, and brackets inside a string, read as before.
    for (const std::string& text : {R"({"Game":{"X":)" + Nested(SaveLoadData::kMaxDepth - 3, "") + R"(,"Coins":{"Value":3}}})",
                                    R"({"Game":{"X":")" + std::string(100000, '[') + R"(\"[[","Coins":{"Value":3}}})"}) {
        // The first text puts kMaxDepth - 3 brackets inside two objects, so it stays within the
        // bound. The second has 100000 brackets and an escaped quote inside a string: the depth
        // check must skip strings and must not take \" for the end of one.
        auto d = Read(text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Game.Coins.Value(), 3);
    }
}

TEST(SaveLoadData, NumbersOutsideWhatTheGameCanUseAreMovedToTheNearestUsableValue) {
    using namespace record_limits;
    struct Case {
        std::string game;      // members of "Game" in the text
        std::string expected;  // the same member as the record writes it after reading
    };
    const std::string maxCount = std::to_string(kMaxCount);
    // The large integers probe conversions as well as bounds: 18446744073709551615 is the largest
    // unsigned 64-bit value, and read as signed it would be -1 and end at 0 instead of kMaxCount.
    // Lower bounds differ by member: 0 for coins, 1 for Level, -1 for Boss. An unknown station
    // number becomes 0 and not the nearest one, so 5 turns into 0. Stage waves stay within 1 to
    // 10, so 11 becomes 10.
    const std::vector<Case> cases = {
        {R"("Coins":{"Value":-5})", R"("Coins":{"Value":0})"},
        {R"("Coins":{"Value":2147483647})", R"("Coins":{"Value":)" + maxCount + "}"},
        {R"("Coins":{"Value":-2147483648})", R"("Coins":{"Value":0})"},
        {R"("Coins":{"Value":99999999999})", R"("Coins":{"Value":)" + maxCount + "}"},
        {R"("Coins":{"Value":99999999999999999999999})", R"("Coins":{"Value":)" + maxCount + "}"},
        {R"("Coins":{"Value":18446744073709551615})", R"("Coins":{"Value":)" + maxCount + "}"},
        {R"("Coins":{"Value":-9223372036854775808})", R"("Coins":{"Value":0})"},
        {R"("Coins":{"Value":1e30})", R"("Coins":{"Value":)" + maxCount + "}"},
        {R"("Ant":{"Value":-1})", R"("Ant":{"Value":0})"},
        {R"("Bron":{"Value":2147483647})", R"("Bron":{"Value":)" + maxCount + "}"},
        {R"("AntStation":{"Value":2147483647})", R"("AntStation":{"Value":)" + maxCount + "}"},
        {R"("CrabStation":{"Value":-7})", R"("CrabStation":{"Value":0})"},
        {R"("Level":{"Value":0})", R"("Level":{"Value":1})"},
        {R"("Level":{"Value":-2147483648})", R"("Level":{"Value":1})"},
        {R"("Level":{"Value":2147483647})", R"("Level":{"Value":)" + maxCount + "}"},
        {R"("CurentWave":{"Value":-1})", R"("CurentWave":{"Value":0})"},
        {R"("CurentWave":{"Value":2147483647})", R"("CurentWave":{"Value":)" + maxCount + "}"},
        {R"("WaveCount":{"Value":-2147483648})", R"("WaveCount":{"Value":0})"},
        {R"("MakeBottels":{"Value":-3})", R"("MakeBottels":{"Value":0})"},
        {R"("TutorialStep":{"Value":-1})", R"("TutorialStep":{"Value":0})"},
        {R"("TutorialStep":{"Value":15})", R"("TutorialStep":{"Value":14})"},
        {R"("Boss":{"Value":-2})", R"("Boss":{"Value":-1})"},
        {R"("Boss":{"Value":2147483647})", R"("Boss":{"Value":)" + maxCount + "}"},
        {R"("AntStationFill":{"Value":-1.5})", R"("AntStationFill":{"Value":0.0})"},
        {R"("BronStationFill":{"Value":1e30})", R"("BronStationFill":{"Value":1e+06})"},
        {R"("CrabStationFill":{"Value":null})", R"("CrabStationFill":{"Value":0.0})"},
        {R"("SetStation":[5,-1,2147483647,2])", R"("SetStation":[0,0,0,2])"},
        {R"("GateCoin":[-1,2147483647,0,7])", R"("GateCoin":[0,)" + maxCount + R"(,0,7])"},
        {R"("StationPointsCoin":[-2147483648,0,0,0])", R"("StationPointsCoin":[0,0,0,0])"},
        {R"("ReceptonPointsCoin":[0,0,0,-9])", R"("ReceptonPointsCoin":[0,0,0,0])"},
        {R"("WaveCounts":[2147483647,0,-1,3,11])", R"("WaveCounts":[10,1,1,3,10])"},
    };
    for (const Case& c : cases) {
        SaveLoadData::ReadReport report;
        std::string error;
        auto d = SaveLoadData::FromJson(R"({"Game":{)" + c.game + "}}", &error, &report);
        ASSERT_TRUE(d) << c.game << ": " << error;
        EXPECT_GE(report.clamped, 1u) << c.game;
        // One example is kept for each moved value until the limit is reached. The WaveCounts case
        // moves four of its five entries and so has four to list, if the limit allows that many.
        ASSERT_EQ(report.examples.size(), std::min(report.clamped, SaveLoadData::ReadReport::kMaxExamples));
        EXPECT_NE(report.examples[0].find("Game."), std::string::npos) << report.examples[0];
        EXPECT_NE(report.examples[0].find(" -> "), std::string::npos) << report.examples[0];
        // Only the moved member differs from a fresh record, and the layout of the text is the same.
        std::string expected = kFresh;
        // The key keeps its quotes and its colon, so "WaveCount": cannot match "WaveCounts": and
        // "AntStation": cannot match "AntStationFill":.
        const std::string key = c.expected.substr(0, c.expected.find(':') + 1);
        const size_t at = expected.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        const bool array = c.expected[key.size()] == '[';
        // A box or an array in the fresh text holds no nested bracket of its own kind, so the
        // first closing one after the key ends the member. For Coins the piece replaced is
        // "Coins":{"Value":0}.
        const size_t end = expected.find(array ? ']' : '}', at) + 1;
        expected.replace(at, end - at, c.expected);
        EXPECT_EQ(d->ToJson(), expected) << c.game;
    }
    // The tutorials passed are numbers of tutorials, never negative.
    SaveLoadData::ReadReport report;
    auto d = SaveLoadData::FromJson(R"({"TutorialData":{"Passed":{"Value":[3,-1,2147483647]}}})", nullptr, &report);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->TutorialData.Passed.Value(), (std::vector<int>{3, 0, kMaxCount}));
    EXPECT_EQ(report.clamped, 2u);
}

TEST(SaveLoadData, UsableValuesAreReadAsTheyAreAndTheReportSaysNothing) {
    SaveLoadData::ReadReport report;
    // The bounds themselves are usable: 100000000 is kMaxCount, -1 the lowest Boss, 14 the last
    // tutorial step, 1 and 10 the ends of the stage waves, 4 the highest station number.
    auto d = SaveLoadData::FromJson(
        R"({"Game":{"Level":{"Value":1},"Coins":{"Value":100000000},"Boss":{"Value":-1},"TutorialStep":{"Value":14},)"
        R"("WaveCounts":[1,10],"SetStation":[0,1,4,3],"AntStationFill":{"Value":0.0}}})",
        nullptr, &report);
    ASSERT_TRUE(d);
    EXPECT_EQ(report.clamped, 0u);
    EXPECT_EQ(report.Summary(), "");
    EXPECT_EQ(d->Game.Coins.Value(), record_limits::kMaxCount);
    EXPECT_EQ(d->Game.Boss.Value(), -1);
    // The fresh text goes through the same check, so a default outside its own bounds would be
    // counted here.
    auto fresh = SaveLoadData::FromJson(kFresh, nullptr, &report);
    EXPECT_EQ(report.clamped, 0u);
}

TEST(SaveLoadData, TheReportListsTheFirstFewMovedValuesAndCountsTheRest) {
    std::string counts;
    for (int i = 0; i < 100; ++i) counts += (i ? "," : "") + std::string("-1");
    SaveLoadData::ReadReport report;
    auto d = SaveLoadData::FromJson(R"({"Game":{"Coins":{"Value":-5},"WaveCounts":[)" + counts + "]}}", nullptr, &report);
    ASSERT_TRUE(d);
    // One for Coins and one hundred for WaveCounts.
    EXPECT_EQ(report.clamped, 101u);
    EXPECT_EQ(report.examples.size(), SaveLoadData::ReadReport::kMaxExamples);
    const std::string summary = report.Summary();
    EXPECT_EQ(summary.find("Game.Coins.Value -5 -> 0, Game.WaveCounts[0] -1 -> 1"), 0u) << summary;
    // 101 moved values less 93 leaves 8 listed, so this text has to follow any change of
    // kMaxExamples.
    EXPECT_NE(summary.find(" and 93 more"), std::string::npos) << summary;
}
