/*
 * Exercises the analytics facade against the engine's in-memory services, along with the green log
 * lines it writes. A test calls the static AnalyticsHelper methods, then reads what reached the
 * analytics and app events services, where pending() holds buffered events and sent() those
 * already flushed. Since the helper is static, a fixture with a new engine is what gives a test a
 * clean stage counter and empty queues. The last test follows the reports one step further, into a
 * file of JSON lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/TestEngine.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/DebugZorp.h"

using namespace engine;
using testing_support::TestEngine;
using Params = EventParameters;

namespace {
// Member order matters: the two references are initialised from the engine, so t has to be
// declared before them.
struct AnalyticsFixture {
    testing_support::QuietLog quiet;
    TestEngine t;
    AnalyticsService& analytics = t.engine().system<AnalyticsService>();
    AppEventsService& appEvents = t.engine().system<AppEventsService>();
};
}  // namespace

TEST(DebugZorp, WritesTheTextFormBetweenGreenTags) {
    testing_support::QuietLog quiet;
    LogCapture log;
    DebugZorp::Massage(2.5);
    DebugZorp::Massage();
    DebugZorp::Massage(std::string());
    DebugZorp::Massage("not ground");
    DebugZorp::Massage(true);
    // Five calls give five lines, so a call without an argument and one with an empty string still
    // log an empty pair of tags. The bool comes out as "True" with a capital.
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[0].text, "<color=green>2.5</color>");
    EXPECT_EQ(log.lines()[1].text, "<color=green></color>");
    EXPECT_EQ(log.lines()[2].text, "<color=green></color>");
    EXPECT_EQ(log.lines()[3].text, "<color=green>not ground</color>");
    EXPECT_EQ(log.lines()[4].text, "<color=green>True</color>");
}

TEST(AnalyticsHelper, StageCounterIsSharedByStartAndFinishAndGrowsPerStage) {
    AnalyticsFixture f;
    LogCapture log;
    // The counter starts at 1 and moves on only after a finish has been reported. Stage 1
    // therefore sends 1 in both its start and its finish, stage 2 sends 2 in both, and the value
    // left over is 3.
    EXPECT_EQ(AnalyticsHelper::count(), 1);
    AnalyticsHelper::StageAnalyticsStart(1, "");
    AnalyticsHelper::StageAnalyticsFinish(1, "", "win", 42);
    AnalyticsHelper::StageAnalyticsStart(2, "");
    AnalyticsHelper::StageAnalyticsFinish(2, "", "Lose", 7);
    EXPECT_EQ(AnalyticsHelper::count(), 3);
    // Each report is sent at once, with its parameters in order.
    EXPECT_TRUE(f.analytics.pending().empty());
    const auto& sent = f.analytics.sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].name, "stage_start");
    EXPECT_EQ(sent[0].parameters, (Params{{"stage_number", 1}, {"stage_name", ""}, {"stage_count", 1}}));
    EXPECT_EQ(sent[1].name, "stage_finish");
    EXPECT_EQ(sent[1].parameters,
              (Params{{"stage_number", 1}, {"stage_name", ""}, {"stage_count", 1}, {"result", "win"}, {"time", 42}}));
    EXPECT_EQ(sent[2].parameters, (Params{{"stage_number", 2}, {"stage_name", ""}, {"stage_count", 2}}));
    EXPECT_EQ(sent[3].parameters,
              (Params{{"stage_number", 2}, {"stage_name", ""}, {"stage_count", 2}, {"result", "Lose"}, {"time", 7}}));
    // The two spaces surround the empty stage name: stage number, name, count. The finish line
    // adds the result and the time.
    EXPECT_TRUE(log.Contains("<color=green>1  1</color>"));
    EXPECT_TRUE(log.Contains("<color=green>2  2 Lose 7</color>"));
    // A new run of the application starts counting again.
    TestEngine next;
    // The first engine is still alive here, so the restart comes from constructing another one,
    // not from tearing the old one down.
    EXPECT_EQ(AnalyticsHelper::count(), 1);
}

TEST(AnalyticsHelper, LevelReportsAreSentAndMirroredToAppEvents) {
    AnalyticsFixture f;
    LogCapture log;
    AnalyticsHelper::LevelAnalyticsStart(3);
    struct Case {
        const char* result;
        int time;
    };
    // The results differ in capitalisation on purpose: they are passed on exactly as given.
    for (const Case c : {Case{"Win", 61}, Case{"fail", 12}, Case{"rest", 5}})
        AnalyticsHelper::LevelAnalyticsFinish(3, c.result, c.time, 0);
    EXPECT_TRUE(f.analytics.pending().empty());
    const auto& sent = f.analytics.sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].name, "level_start");
    EXPECT_EQ(sent[0].parameters, (Params{{"level", 3}}));
    EXPECT_EQ(sent[1].parameters, (Params{{"level", 3}, {"result", "Win"}, {"time", 61}, {"progress", 0}}));
    EXPECT_EQ(sent[3].name, "level_finish");
    EXPECT_EQ(sent[3].parameters, (Params{{"level", 3}, {"result", "rest"}, {"time", 5}, {"progress", 0}}));
    EXPECT_TRUE(log.Contains("<color=green>3 fail 12 0</color>"));
    // Unlike the analytics reports, the mirrored events are not assumed to be sent yet, so they
    // are flushed before sent() is read.
    f.appEvents.Flush();
    const auto& app = f.appEvents.sent();
    ASSERT_EQ(app.size(), 4u);
    EXPECT_EQ(app[0].name, "LevelStarted");
    EXPECT_EQ(app[0].value, 3.0);
    EXPECT_TRUE(app[0].parameters.empty());
    // Winning, failing and "rest" are all mirrored as LevelCompleted. The level number travels as
    // the event's value, and the result is not part of the name.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(app[i].name, "LevelCompleted");
        EXPECT_EQ(app[i].value, 3.0);
    }
}

TEST(AnalyticsHelper, InitActivatesAtOnceWhenAppEventsAreReadyOtherwiseAfterInitialising) {
    {
        AnalyticsFixture f;
        AnalyticsHelper::Init();
        EXPECT_EQ(f.appEvents.initCalls(), 1);
        // Initialisation has been requested but needs a frame to complete, so the activation event
        // must not be queued yet.
        EXPECT_TRUE(f.appEvents.pending().empty());
        f.t.Frame();
        ASSERT_EQ(f.appEvents.pending().size(), 1u);
        EXPECT_EQ(f.appEvents.pending()[0].name, AppEventsService::kActivateAppEvent);
    }
    {
        AnalyticsFixture f;
        // The service is initialised beforehand and given its frame, so the helper's Init can
        // queue the activation with no further frame.
        f.appEvents.Init();
        f.t.Frame();
        AnalyticsHelper::Init();
        EXPECT_EQ(f.appEvents.initCalls(), 1);  // not initialised again
        ASSERT_EQ(f.appEvents.pending().size(), 1u);
        EXPECT_EQ(f.appEvents.pending()[0].name, AppEventsService::kActivateAppEvent);
    }
}

TEST(AnalyticsHelper, SendAnalyticsEventPassesThroughWithoutFlushing) {
    AnalyticsFixture f;
    // The level and stage reports flush themselves; this call leaves the event in pending() for a
    // later flush.
    AnalyticsHelper::SendAnalyticsEvent("video_ads_watch", {{"ad_type", "rewarded"}, {"placement", ""}});
    ASSERT_EQ(f.analytics.pending().size(), 1u);
    EXPECT_EQ(f.analytics.pending()[0].parameters, (Params{{"ad_type", "rewarded"}, {"placement", ""}}));
    EXPECT_TRUE(f.analytics.sent().empty());
}

TEST(AnalyticsHelper, EventsFileReceivesOneJsonLinePerSentReport) {
    // The process id keeps simultaneous runs apart, and the removal below clears leftovers that
    // would upset the line count.
    const auto path = std::filesystem::temp_directory_path() / ("bb-analytics-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    {
        // The scope destroys the engine before the file is read back, so the check does not depend
        // on when the service writes or closes it.
        AnalyticsFixture f;
        auto clock = std::make_unique<SteppedClock>();
        // The engine takes ownership of the clock, so this raw pointer is valid only while the
        // engine keeps it.
        SteppedClock* c = clock.get();
        f.t.engine().SetClock(std::move(clock));
        f.analytics.SetEventsFile(path.string());
        c->Set(1700000002.0);
        AnalyticsHelper::LevelAnalyticsStart(1);
        c->Set(1700000032.0);
        AnalyticsHelper::StageAnalyticsStart(1, "");
        c->Set(1700000074.5);
        AnalyticsHelper::StageAnalyticsFinish(1, "", "win", 42);
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Removed before the assertions, because a failing ASSERT_EQ returns from the test at once and
    // would leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":1700000002.0,"name":"level_start","parameters":{"level":1}})");
    EXPECT_EQ(lines[1], R"({"time":1700000032.0,"name":"stage_start","parameters":)"
                        R"({"stage_number":1,"stage_name":"","stage_count":1}})");
    EXPECT_EQ(lines[2], R"({"time":1700000074.5,"name":"stage_finish","parameters":)"
                        R"({"stage_number":1,"stage_name":"","stage_count":1,"result":"win","time":42}})");
    for (const auto& l : lines) std::printf("%s\n", l.c_str());
}
