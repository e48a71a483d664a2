/*
 * Checks when routines resume, what stops them and how their frames are handled, by having a Host
 * component note the engine's frame number each time one of its routines gets past a wait.
 * Starting a routine runs it at once up to its first wait; from then on it moves only while the
 * test runs frames. With frames of 1/60 s, a delay therefore translates into an exact frame number
 * that can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
struct Host : Component {
    std::vector<uint64_t> marks;
    // Notes how many frames the current engine has run: 0 means before the first frame of the
    // test.
    void Mark() { marks.push_back(Engine::Current().frameCount()); }
    Routine AfterSeconds(float s) {
        co_await WaitSeconds(s);
        Mark();
    }
    Routine AfterRealSeconds(float s) {
        co_await WaitRealSeconds(s);
        Mark();
    }
    Routine EveryFrame() {
        for (;;) {
            Mark();
            co_await NextFrame();
        }
    }
    Routine Parent() {
        co_await AfterSeconds(0.05f);
        Mark();
    }
};

// Every test gets a new engine, so frame numbers start from 0 and the expected marks can be
// written as absolute values.
class Routines : public ::testing::Test {
protected:
    Host* host = nullptr;
    TestEngine t;
    void SetUp() override { host = t.Create("host")->AddComponent<Host>(); }
};
}  // namespace

TEST_F(Routines, WaitResumesOnTheFirstFrameAtOrPastTheDelay) {
    host->StartRoutine(host->AfterSeconds(0.1f));
    t.Frame(10);
    // At 1/60 s a frame, 0.1 s is reached exactly on frame 6.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{6}));
}

TEST_F(Routines, NextFrameNeverResumesInTheSameFrame) {
    host->StartRoutine(host->EveryFrame());
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{0}));  // runs to its first wait at once
    t.Frame(2);
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{0, 1, 2}));
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    t.engine().SetTimeScale(0.f);
    host->StartRoutine(host->AfterSeconds(0.1f));
    host->StartRoutine(host->AfterRealSeconds(0.1f));
    t.Frame(30);
    // Thirty frames pass with game time standing still; only the real-time wait ends, on frame 6.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{6}));
    t.engine().SetTimeScale(1.f);
    t.Frame(6);
    // The game-time wait had made no progress while frozen, so it needs its full 6 frames after
    // frame 30.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{6, 36}));
}

TEST_F(Routines, StopOnOwnerDeactivationAndDestruction) {
    host->StartRoutine(host->EveryFrame());
    t.Frame(2);
    host->gameObject()->SetActive(false);
    t.Frame(3);
    // Marks from frames 0, 1 and 2; the three inactive frames add none.
    EXPECT_EQ(host->marks.size(), 3u);
    EXPECT_EQ(t.engine().routineCount(), 0u);
    host->gameObject()->SetActive(true);
    // Deactivation ended the earlier routine rather than pausing it, so a new one is started for
    // the destruction half.
    host->StartRoutine(host->EveryFrame());
    Ref<Host> ref(host);
    Destroy(host->gameObject());
    // The object goes at the end of the next frame, which still runs its routines once.
    t.Frame(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(t.engine().routineCount(), 0u);
}

TEST_F(Routines, HandleStopsOneRunOnly) {
    auto a = host->StartRoutine(host->AfterSeconds(0.1f));
    host->StartRoutine(host->AfterSeconds(0.2f));
    EXPECT_TRUE(a.Running());
    host->StopRoutine(a);
    EXPECT_FALSE(a);
    t.Seconds(0.3);
    // The stopped routine would have marked frame 6. The other one is due at 0.2 s, which is frame
    // 12, and the 0.3 s run covers both.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{12}));
}

TEST_F(Routines, AwaitingAChildResumesAfterIt) {
    host->StartRoutine(host->Parent());
    t.Frame(6);
    // The child's 0.05 s end on frame 3, and the parent goes on one frame later, not in the same
    // one.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{3, 4}));
}

TEST_F(Routines, WaitUntilChecksEachFrame) {
    bool flag = false;
    // The captures live in the lambda object, not in the routine's frame, so r must stay in scope
    // until the routine has finished.
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        host->Mark();
    };
    auto run = r();  // named before awaiting (see the g++ 12 note)
    host->StartRoutine(std::move(run));
    t.Frame(3);
    flag = true;
    t.Frame(1);
    // The condition is false on frames 1 to 3 and set between frames, so the check on frame 4 is
    // the first to pass.
    EXPECT_EQ(host->marks, (std::vector<uint64_t>{4}));
}

// A regression guard for the g++ 12 coroutine bug: an awaiter that owns memory must be destroyed
// exactly once (ASan reports a double free otherwise).
struct OwningAwaiter {
    explicit OwningAwaiter(float s) : wait(s), payload(std::make_shared<int>(7)) {}
    bool await_ready() const noexcept { return false; }
    // Passes the handle on to the plain wait, which does the scheduling; this type only adds the
    // owned memory around it.
    void await_suspend(Routine::Handle h) const noexcept { wait.await_suspend(h); }
    // Reads the payload after the wait, so the awaiter has to survive the suspension intact: a
    // payload released early would fail here.
    int await_resume() const noexcept { return *payload; }
    WaitSeconds wait;
    std::shared_ptr<int> payload;
};

TEST_F(Routines, AwaiterOwningMemoryIsDestroyedOnce) {
    int got = 0;
    auto r = [&]() -> Routine { got = co_await OwningAwaiter(0.05f); };
    auto run = r();
    host->StartRoutine(std::move(run));
    t.Frame(5);
    EXPECT_EQ(got, 7);
}

TEST_F(Routines, ScheduledCallsByNameRunOnceAndCanBeCancelled) {
    int a = 0, b = 0;
    host->Invoke("A", 0.5f, [&] { ++a; });
    host->Invoke("B", 0.5f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("A"));
    host->CancelInvoke("B");
    // Twice the delay passes, so a call that repeated would be counted more than once.
    t.Seconds(1.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(host->IsInvoking("A"));
}

TEST_F(Routines, StartOnInactiveObjectIsRefused) {
    testing_support::QuietLog quiet;
    LogCapture log;
    host->gameObject()->SetActive(false);
    // A refused start yields an empty handle and a logged message, so callers can test the handle.
    auto h = host->StartRoutine(host->EveryFrame());
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("inactive"));
}

namespace {
// A routine that notes where its frame lives (a local of the routine lives in the frame).
Routine NoteFrame(const void** where, int* runs) {
    // Both pointers lead to variables of the test, which must outlive the routine, as runs is
    // written again after the wait.
    int local = 0;
    *where = &local;
    ++*runs;
    co_await NextFrame();
    ++*runs;
}
}  // namespace

TEST_F(Routines, AFrameThatEndedIsReusedByTheNextRoutineOfItsSize) {
    const void* first = nullptr;
    const void* second = nullptr;
    const void* third = nullptr;
    // Shared by all three routines, each adding 2: one before its wait and one after, 6 in the
    // end.
    int runs = 0;
    host->StartRoutine(NoteFrame(&first, &runs));
    t.Frame(2);
    // The first routine must have finished before the next starts, or its frame would still be in
    // use and could not be handed out again.
    ASSERT_EQ(runs, 2);  // ended, its frame given back
    host->StartRoutine(NoteFrame(&second, &runs));
    // Two alive at once never share a frame.
    host->StartRoutine(NoteFrame(&third, &runs));
    EXPECT_NE(second, third);
    t.Frame(2);
    EXPECT_EQ(runs, 6);
#if !defined(__SANITIZE_ADDRESS__)
    // The kept addresses are only compared, not read through. Equality is expected outside
    // AddressSanitizer builds alone; the checks above hold in both.
    EXPECT_EQ(second, first);
#endif
}
