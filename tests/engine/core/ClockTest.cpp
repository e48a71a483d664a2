// The stepped wall clock as the engine advances it: N frames of length d are exactly N x d after
// any earlier reading, at epoch times near 1.8e9 s as much as near 0, so a stage of whole seconds
// reports its whole seconds and a cooldown opens on the frame its time is up, however long the run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

using engine::Engine;
using engine::EngineConfig;
using engine::SteppedClock;

namespace {

struct SteppedRun {
    Engine engine{EngineConfig{}};
    explicit SteppedRun(double start) { engine.SetClock(std::make_unique<SteppedClock>(start)); }
    double Now() { return engine.clock().Now(); }
    void Frames(long n, double d) {
        for (long i = 0; i < n; ++i) engine.Step(d);
    }
};

// The number of frames of length d in `seconds`, as a frame loop counts them.
long FramesIn(double seconds, double d) { return std::lround(seconds / d); }

const double kStarts[] = {1.8e9 + 0.123456, 1.7e9, 1766000000.987, 1234.5};
const double kFrames[] = {1.0 / 60.0, 1.0 / 30.0, 0.02, 1.0 / 144.0, 1.0 / 240.0};

}  // namespace

TEST(SteppedClock, WholeSecondsOfFramesReadAsWholeSeconds) {
    for (double start : kStarts)
        for (double d : kFrames) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", frame " << d);
            SteppedRun r(start);
            r.Frames(7, d);  // readings taken at any frame, not only at the start
            const double stageStart = r.Now();
            r.Frames(FramesIn(21, d), d);
            EXPECT_EQ(std::floor(r.Now() - stageStart), 21.0) << "a 21 s stage";
            EXPECT_EQ(r.Now() - stageStart, 21.0);
        }
}

TEST(SteppedClock, ACooldownOpensOnTheFrameItsTimeIsUp) {
    struct Case {
        const char* what;
        double seconds;
    };
    const Case cases[] = {{"the 40 s interstitial cooldown", 40}, {"the 3 s hidden-interface hold", 3},
                          {"a 180 s rewarded interval", 180}};
    for (const Case& c : cases)
        for (double start : kStarts)
            for (double d : kFrames) {
                SCOPED_TRACE(testing::Message() << c.what << ", start " << start << ", frame " << d);
                SteppedRun r(start);
                r.Frames(13, d);
                const double since = r.Now();
                r.Frames(FramesIn(c.seconds, d) - 1, d);
                EXPECT_LT(r.Now() - since, c.seconds) << "one frame early";
                r.Frames(1, d);
                EXPECT_GE(r.Now() - since, c.seconds) << "on its frame";
            }
}

TEST(SteppedClock, AnHourOfFramesIsAnHourAndSetStartsAgain) {
    SteppedRun r(1.8e9 + 0.5);
    r.Frames(FramesIn(3600, 1.0 / 60.0), 1.0 / 60.0);
    EXPECT_EQ(r.Now(), 1.8e9 + 0.5 + 3600.0);
    auto* clock = dynamic_cast<SteppedClock*>(&r.engine.clock());
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->elapsed(), 3600.0);
    clock->Set(1.9e9);
    EXPECT_EQ(r.Now(), 1.9e9);
    r.Frames(30, 1.0 / 60.0);
    EXPECT_EQ(r.Now(), 1.9e9 + 0.5);
}

TEST(SteppedClock, FramesOfNoLengthOrNegativeLengthLeaveItWhereItIs) {
    SteppedClock clock(100.0);
    clock.Advance(0.0);
    clock.Advance(-1.0);
    clock.Advance(std::nan(""));
    EXPECT_EQ(clock.Now(), 100.0);
    clock.Advance(0.25);
    EXPECT_EQ(clock.Now(), 100.25);
}
