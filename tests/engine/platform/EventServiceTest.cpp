/*
 * Checks how reported events travel from a parameter list to memory and to a file of JSON lines.
 * The first tests pin down the parameter list and the text of one record, and the service tests
 * build on both. In the analytics service a report waits in a pending buffer until a flush,
 * forced, timed or at shutdown, moves it to the sent list and appends it to the file. The app
 * events service is driven through its deferred start-up in the same style. The last tests compare
 * lists and records that are reused with ones built fresh, because leftovers from an earlier use
 * would otherwise go unnoticed.
 */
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
// The process id and test name keep test programs running side by side off each other's file.
// Create it only inside a running test, since current_test_info() is null elsewhere. Declare it
// before the engine: locals die in reverse order, so the file is removed only after the engine has
// shut down.
struct TempEvents {
    fs::path path = fs::temp_directory_path() /
                    ("bb-events-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
    TempEvents() { fs::remove(path); }
    ~TempEvents() { fs::remove(path); }
    // A file that does not exist gives an empty list, because the first getline fails. Tests use
    // this to show that nothing has been written yet.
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
    // std::get throws if the entry holds another kind, so this checks the kind as well as the
    // text.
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
    // A value, when present, stands between the name and the parameters, and whole doubles keep
    // their ".0". An empty parameter list is still written as {}.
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
    // No frame runs between the reports below and the check of the first record's time, so that
    // time can be compared with the clock exactly.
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
        // The inner block destroys the engine while the events file still exists, so the shutdown
        // flush can be read afterwards.
        TestEngine t;
        auto& a = t.engine().system<AnalyticsService>();
        a.SetEventsFile(file.path.string());
        a.flushInterval = 10;
        a.ReportEvent("one");
        // 9.9 seconds stays just under the interval of 10, and the further 0.2 makes 10.1, which
        // crosses it once.
        t.Seconds(9.9);
        EXPECT_EQ(a.sent().size(), 0u);
        t.Seconds(0.2);
        EXPECT_EQ(a.sent().size(), 1u);
        // Reported after the timed flush, so only the engine's shutdown can bring this second line
        // to the file.
        a.ReportEvent("two");
    }
    EXPECT_EQ(file.Lines().size(), 2u);
}

TEST(AnalyticsService, UnwritableFileIsReportedOnceAndEventsStayInMemory) {
    testing_support::QuietLog quiet;
    LogCapture log;
    TestEngine t;
    auto& a = t.engine().system<AnalyticsService>();
    // The parent folder does not exist, so the file cannot be created. Both flushes below meet the
    // failure, yet one log line is expected and both events still count as sent.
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
    // The callback reports an event itself, which is why the activation event comes first in the
    // sent list, ahead of LevelStarted.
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
    // Further frames must not run the callback again.
    t.Frame(5);
    EXPECT_EQ(called, 1);
}

namespace {
// Lists of different shapes and kinds for the same keys, so a kept record is rewritten with
// longer and shorter lists, texts that outgrow and undergrow its strings, and a value changing
// kind under one key.
std::vector<EventParameters> Shapes() {
    const std::string longText(70, 'x');
    return {
        {{"ad_type", "interstitial"}, {"placement", "New farm location"}, {"result", "not_available"}, {"connection", 0},
         {"level", 3}, {"level_count", 12}},
        {{"ad_type", "rewarded"}, {"placement", "获取药水的地方，一个很长很长的中文名字"}, {"result", true}},
        {{"ad_type", longText}, {"placement", ""}, {"result", 2.5}, {"connection", 1}},
        {},
        {{"placement", "收集10个蜘蛛零件"}, {"ad_type", 7}},
        {{"stage_number", 2}, {"stage_name", ""}, {"stage_count", 1}, {"result", "win"}, {"time", 42}},
    };
}
const char* const kNames[] = {"video_ads_available", "stage_finish", "a name that is much longer than any report's",
                              "x", "关卡开始"};
}  // namespace

TEST(EventParameters, ListsRewrittenInPlaceEqualFreshOnes) {
    const auto shapes = Shapes();
    EventParameters kept, written;
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < shapes.size(); ++i) {
            // Since 5 and 6 share no factor, each round visits all six shapes. Round 0 takes 0, 5,
            // 4, 3, 2, 1 and round 1 starts at 1 again, so a list is also rewritten with its own
            // contents.
            const EventParameters& fresh = shapes[(i * 5 + static_cast<size_t>(round)) % shapes.size()];
            kept.AssignFrom(fresh);
            EXPECT_EQ(kept, fresh);
            {
                // The inner block ends the writer before the list is compared. For the empty shape
                // no Set is called at all, and the entries of the previous shape must still be
                // gone.
                EventParameters::Writer w(written);
                for (const auto& e : fresh.entries())
                    std::visit([&](const auto& v) { w.Set(e.key, v); }, e.value);
            }
            EXPECT_EQ(written, fresh);
            EXPECT_EQ(written.Keys(), fresh.Keys());
        }
}

// The records kept and reused by the service say, in memory and in the events file, exactly what
// records made fresh for each report say, after the sent list has dropped its older half many
// times; the list keeps the latest reports, and the count of all of them.
TEST(AnalyticsService, ReusedRecordsGiveTheSameRecordsAsFreshOnes) {
    TempEvents file;
    TestEngine t;
    auto& a = t.engine().system<AnalyticsService>();
    a.SetEventsFile(file.path.string());
    const auto shapes = Shapes();
    std::vector<std::string> expected;
    // Enough to overrun the sent list several times: a kept() of 100 would give 317 reports.
    const size_t reports = a.kept() * 3 + 17;
    for (size_t i = 0; i < reports; ++i) {
        const std::string name = kNames[i % std::size(kNames)];
        // With six shapes, i * 7 picks the same one as i would, and against five names each
        // pairing returns after 30 reports.
        const EventParameters& p = shapes[(i * 7) % shapes.size()];
        a.ReportEvent(name, p);
        // Built before any frame of this pass can move the clock, so the expected time equals the
        // reported one.
        expected.push_back(EventRecord{t.engine().clock().Now(), name, std::nullopt, p}.ToJsonLine());
        if (i % 3 == 2) a.SendBufferNow();
        if (i % 11 == 0) t.Frame();
    }
    // The number of reports leaves 2 when divided by 3, so the last two miss the flush made after
    // every third report.
    a.SendBufferNow();
    EXPECT_EQ(file.Lines(), expected);
    EXPECT_EQ(a.sentTotal(), reports);
    const auto sent = a.sent();
    ASSERT_GE(sent.size(), a.kept() / 2);
    ASSERT_LE(sent.size(), a.kept());
    // Position of the oldest record still in memory: with 317 reports and 80 kept, sent[0] matches
    // expected[237]. The file, unlike the list, holds them all.
    const size_t first = reports - sent.size();
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].ToJsonLine(), expected[first + i]) << i;
    EXPECT_TRUE(a.pending().empty());
}
