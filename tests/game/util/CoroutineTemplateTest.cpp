/*
 * Starts CoroutineTemplate's delayed routines on an owner component and steps a test engine by
 * hand to see when their actions run. Mark builds an action that appends the engine's frame count
 * to calls, so the list gives both how often and on which frame it ran. The fixture builds a new
 * engine and owner for each test, so frame numbers count from its own start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/TestEngine.h"
#include "game/util/CoroutineTemplate.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
struct Owner : engine::Component {};

class Routines : public ::testing::Test {
protected:
    // Declared before t, so it is destroyed after the engine and still exists while the engine
    // shuts down.
    QuietLog quiet;
    TestEngine t;
    Owner* owner = nullptr;
    std::vector<uint64_t> calls;
    void SetUp() override { owner = t.Create("owner")->AddComponent<Owner>(); }
    CoroutineTemplate::Action Mark() {
        return [this] { calls.push_back(t.engine().frameCount()); };
    }
};
}  // namespace

TEST_F(Routines, WaitAndDoRunsOnceAtTheFirstFrameAtOrPastTheDelay) {
    auto item = CoroutineTemplate::WaitAndDoCoroutine(owner, 0.1f, Mark());
    EXPECT_TRUE(item.Running());
    t.Frame(5);
    EXPECT_TRUE(calls.empty());
    t.Frame(30);
    // 0.1 s is reached on frame 6 at 1/60 s a frame.
    EXPECT_EQ(calls, (std::vector<uint64_t>{6}));
    EXPECT_FALSE(item.Running());
}

TEST_F(Routines, WaitAndDoIsFrozenByATimeScaleOfZero) {
    t.engine().SetTimeScale(0.f);
    CoroutineTemplate::WaitAndDoCoroutine(owner, 0.1f, Mark());
    // Unscaled, 120 frames at 1/60 s would be 2 s, twenty times the delay.
    t.Frame(120);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Routines, DoAfterNextFrameNeverRunsInTheCallingFrame) {
    // The returned item is dropped at once and the action still runs, so a run does not need its
    // item kept.
    CoroutineTemplate::DoAfterNextFrameCoroutine(owner, Mark());
    EXPECT_TRUE(calls.empty());
    t.Frame(3);
    EXPECT_EQ(calls, (std::vector<uint64_t>{1}));
}

TEST_F(Routines, StopAndRestartAnItem) {
    CoroutineItem item = CoroutineTemplate::WaitAndDoCoroutine(owner, 0.5f, Mark());
    t.Frame(10);
    item.Stop();
    t.Seconds(1);
    EXPECT_TRUE(calls.empty());
    // A copy takes the owner and the routine but not the handle; starting it runs afresh.
    CoroutineItem copy(item);
    EXPECT_FALSE(copy.handle());
    copy.Start();
    copy.Start();  // a second run; the first handle is forgotten but the run goes on
    // 0.6 s is past the 0.5 s delay, so both runs finish and each adds one entry.
    t.Seconds(0.6);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Routines, AnItemStopsWithItsOwner) {
    auto item = CoroutineTemplate::WaitAndDoCoroutine(owner, 0.2f, Mark());
    owner->gameObject()->SetActive(false);
    t.Seconds(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(item.Running());
}

TEST_F(Routines, AMissingActionFailsWhenItIsReachedAndIsLogged) {
    engine::LogCapture log;
    CoroutineTemplate::DoAfterNextFrameCoroutine(owner, nullptr);
    EXPECT_EQ(log.Count("exception"), 0);
    t.Frame(2);
    EXPECT_EQ(log.Count("Routine stopped by an exception"), 1);
}
