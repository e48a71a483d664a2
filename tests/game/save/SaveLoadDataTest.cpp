#include <gtest/gtest.h>

#include <cmath>

#include "game/save/SaveLoadData.h"

namespace {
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
    SaveLoadData fresh;
    fresh.Game.Coins.SetValue(250);
    EXPECT_EQ(d->ToJson(), fresh.ToJson());
    EXPECT_EQ(d->Game.Level.Value(), 1);
    EXPECT_TRUE(d->Game.Tutor.Value());
    EXPECT_EQ(d->Game.WaveCounts.size(), 18u);
}

TEST(SaveLoadData, UnknownKeysAreIgnoredAndMissingBoxValuesKeepDefaults) {
    auto d = Read(R"({"Extra":1,"Game":{"Level":{},"Nope":{"Value":3},"Boss":{"Value":-1,"Other":2}},"Settings":{}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.Level.Value(), 1);
    EXPECT_EQ(d->Game.Boss.Value(), -1);
    EXPECT_EQ(d->ToJson().find("Nope"), std::string::npos);
}

TEST(SaveLoadData, ArraysTakeTheLengthOfTheText) {
    auto d = Read(R"({"Game":{"WaveCounts":[2,5],"Gates":[true,false,true,false,true],"SetStation":[4,0,2,0]},)"
                  R"("TutorialData":{"Passed":{"Value":[0,0,3]}}})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Game.WaveCounts, (std::vector<int>{2, 5}));
    EXPECT_EQ(d->Game.Gates, (std::vector<bool>{true, false, true, false, true}));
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
    for (Case c : {Case{3.f, "3.0"}, Case{0.f, "0.0"}, Case{0.1f, "0.1"}, Case{12.5f, "12.5"},
                   Case{1.f / 3.f, "0.33333334"}, Case{-2.25f, "-2.25"}}) {
        SaveLoadData d;
        d.Game.CrabStationFill.SetValue(c.value);
        const std::string json = d.ToJson();
        EXPECT_NE(json.find(std::string(R"("CrabStationFill":{"Value":)") + c.text + "}"), std::string::npos)
            << c.text << " in " << json;
        auto back = Read(json);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Game.CrabStationFill.Value(), c.value);
    }
    // A long double-precision form (from another writer) reads as the nearest float.
    auto d = Read(R"({"Game":{"AntStationFill":{"Value":0.10000000149011612}}})");
    EXPECT_EQ(d->Game.AntStationFill.Value(), 0.1f);
}

TEST(SaveLoadData, WholeNumbersWithAPointReadAsIntegers) {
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
    for (Case c : {Case{"not json", "parse"}, Case{"[1,2]", "the record"}, Case{R"({"Game":5})", "Game"},
                   Case{R"({"Game":{"Coins":{"Value":"abc"}}})", "Game.Coins.Value"},
                   Case{R"({"Game":{"Coins":250}})", "Game.Coins"},
                   Case{R"({"Game":{"Coins":{"Value":2.5}}})", "Game.Coins.Value"},
                   Case{R"({"Game":{"Tutor":{"Value":1}}})", "Game.Tutor.Value"},
                   Case{R"({"Game":{"Gates":[true,"x"]}})", "Game.Gates[1]"},
                   Case{R"({"Game":{"SetStation":[9]}})", "Game.SetStation[0]"},
                   Case{R"({"Game":{"Level":{"Value":99999999999}}})", "Game.Level.Value"},
                   Case{R"({"TutorialData":{"Passed":{"Value":{}}}})", "TutorialData.Passed.Value"}}) {
        std::string error;
        EXPECT_EQ(SaveLoadData::FromJson(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(SaveLoadData, NotANumberSurvivesARoundTrip) {
    SaveLoadData d;
    d.Game.BronStationFill.SetValue(std::nanf(""));
    auto back = Read(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::isnan(back->Game.BronStationFill.Value()));
}
