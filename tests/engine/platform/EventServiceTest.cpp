#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/TestEngine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"

using namespace engine;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {
struct TempEvents {
    fs::path path = fs::temp_directory_path() /
                    ("bb-events-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    TempEvents() { fs::remove(path); }
    ~TempEvents() { fs::remove(path); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};
}  // namespace

TEST(EventParameters, KeepInsertionOrderAndValueKinds) {
    EventParameters p{{"z", 1}, {"a", "text"}, {"m", true}, {"f", 2.5}};
    p.Add({"a", std::string("again")});  // an existing key keeps its place
    p.Add({"b", false});
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"z", "a", "m", "f", "b"}));
    EXPECT_EQ(std::get<std::string>(*p.Find("a")), "again");
    EXPECT_TRUE(std::holds_alternative<bool>(*p.Find("m")));  // not a number, not text
    EXPECT_TRUE(std::holds_alternative<int>(*p.Find("z")));
    EXPECT_EQ(p.Find("missing"), nullptr);
}

TEST(EventRecord, JsonLineHasTimeNameOptionalValueAndOrderedParameters) {
    EventRecord r{1700000012.5, "stage_finish", std::nullopt,
                  {{"stage_number", 2}, {"stage_name", ""}, {"stage_count", 1}, {"result", "win"}, {"time", 42}}};
    EXPECT_EQ(r.ToJsonLine(),
              R"({"time":1700000012.5,"name":"stage_finish","parameters":{"stage_number":2,"stage_name":"",)"
              R"("stage_count":1,"result":"win","time":42}})");
    EventRecord v{3.0, "LevelStarted", 4.0, {}};
    EXPECT_EQ(v.ToJsonLine(), R"({"time":3.0,"name":"LevelStarted","value":4.0,"parameters":{}})");
    EventRecord b{0, "video_ads_available", std::nullopt, {{"result", true}, {"text", "中文"}}};
    EXPECT_EQ(b.ToJsonLine(), R"({"time":0.0,"name":"video_ads_available","parameters":{"result":true,"text":"中文"}})");
}

TEST(AnalyticsService, EventsReachMemoryAndFileOnlyWhenTheBufferIsSent) {
    TempEvents file;
    TestEngine t;
    auto& a = t.engine().system<AnalyticsService>();
    a.SetEventsFile(file.path.string());
    t.Frame(3);
    a.ReportEvent("level_start", {{"level", 3}});
    a.ReportEvent("video_ads_watch", {{"ad_type", "rewarded"}});
    EXPECT_EQ(a.pending().size(), 2u);
    EXPECT_TRUE(a.sent().empty());
    EXPECT_TRUE(file.Lines().empty());
    EXPECT_EQ(a.SendBufferNow(), 2u);
    ASSERT_EQ(a.sent().size(), 2u);
    EXPECT_EQ(a.sent()[0].time, t.engine().clock().Now());
    const auto lines = file.Lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["name"], "level_start");
    EXPECT_EQ(first["parameters"]["level"], 3);
    // A later flush appends rather than rewrites.
    a.ReportEvent("level_finish", {{"level", 3}});
    a.SendBufferNow();
    EXPECT_EQ(file.Lines().size(), 3u);
    EXPECT_EQ(a.SentNamed("level_finish").size(), 1u);
}

TEST(AnalyticsService, PeriodicFlushAndShutdownSendWhatIsLeft) {
    TempEvents file;
    {
        TestEngine t;
        auto& a = t.engine().system<AnalyticsService>();
        a.SetEventsFile(file.path.string());
        a.flushInterval = 10;
        a.ReportEvent("one");
        t.Seconds(9.9);
        EXPECT_EQ(a.sent().size(), 0u);
        t.Seconds(0.2);
        EXPECT_EQ(a.sent().size(), 1u);
        a.ReportEvent("two");
    }
    EXPECT_EQ(file.Lines().size(), 2u);
}

TEST(AnalyticsService, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
    testing_support::QuietLog quiet;
    LogCapture log;
    TestEngine t;
    auto& a = t.engine().system<AnalyticsService>();
    a.SetEventsFile("/nonexistent-dir/events.jsonl");
    a.ReportEvent("one");
    a.SendBufferNow();
    a.ReportEvent("two");
    a.SendBufferNow();
    EXPECT_EQ(a.sent().size(), 2u);
    EXPECT_EQ(log.Count("could not be written"), 1);
}

TEST(AppEventsService, InitialisationCompletesOnALaterFrameAndEventsCarryTheirValue) {
    TestEngine t;
    auto& s = t.engine().system<AppEventsService>();
    int called = 0;
    s.Init([&] {
        ++called;
        s.ActivateApp();
    });
    EXPECT_FALSE(s.IsInitialized());
    EXPECT_EQ(called, 0);
    t.Frame();
    EXPECT_TRUE(s.IsInitialized());
    EXPECT_EQ(called, 1);
    s.LogAppEvent("LevelStarted", 4.f);
    s.Flush();
    ASSERT_EQ(s.sent().size(), 2u);
    EXPECT_EQ(s.sent()[0].name, AppEventsService::kActivateAppEvent);
    EXPECT_EQ(s.sent()[1].name, "LevelStarted");
    EXPECT_EQ(s.sent()[1].value, 4.0);
    EXPECT_TRUE(s.sent()[1].parameters.empty());
    t.Frame(5);
    EXPECT_EQ(called, 1);
}
