// Component lookups by class allocate nothing, not even the first one on an object (which may
// come at any time, e.g. when a trigger first meets the object); nor does subscribing an object's
// member function to an event once the event's list has room. Counted with the benchmarks'
// allocation hooks, which this file links into the core tests; sanitizer builds keep their own
// allocator and skip the count.
#include <gtest/gtest.h>

#include "common/TestEngine.h"

#if !defined(__SANITIZE_ADDRESS__)
#include "bench/CountAllocations.h"
#endif

using namespace engine;
using testing_support::TestEngine;

namespace {
struct Part : Component {};
struct Wing final : Part {};
struct Claw final : Part {};
struct Marker : Component {};
}  // namespace

TEST(LookupAllocations, FirstAndLaterLookupsByClassAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    TestEngine te;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = te.Create("thing");
        if (i % 2) go->AddComponent<Wing>();
        else go->AddComponent<Claw>();
        objects.push_back(go);
    }
    te.Frame();
    const long long before = alloc_count::count();
    int found = 0;
    for (int round = 0; round < 3; ++round)
        for (GameObject* go : objects) {
            found += go->GetComponent<Part>() != nullptr;
            found += go->GetComponent<Marker>() != nullptr;
            found += go->GetComponent<Wing>() != nullptr;
        }
    EXPECT_EQ(alloc_count::count() - before, 0);
    EXPECT_EQ(found, 3 * (20 + 10));
#endif
}

namespace {
struct Watcher {
    // Member pointers of a class with several bases are the widest kind.
    virtual ~Watcher() = default;
    int seen = 0;
    void OnDead(bool dead) { seen += dead ? 1 : 0; }
};
}  // namespace

TEST(LookupAllocations, ResubscribingAMemberFunctionAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    // What a component does when it is switched off and on again: unsubscribe, subscribe.
    Event<bool> ev;
    Watcher a, b;
    ev.Subscribe(&a, &Watcher::OnDead);
    ev.Subscribe(&b, &Watcher::OnDead);
    const long long before = alloc_count::count();
    for (int round = 0; round < 50; ++round) {
        ev.Unsubscribe(&a, &Watcher::OnDead);
        ev.Subscribe(&a, &Watcher::OnDead);
        ev.Raise(true);
    }
    EXPECT_EQ(alloc_count::count() - before, 0);
    EXPECT_EQ(a.seen, 50);
    EXPECT_EQ(b.seen, 50);
#endif
}

namespace {
struct Timer : Component {
    int done = 0;
    // A frame size no other test's routine is likely to have: several locals live across a wait.
    Routine Countdown(float seconds) {
        volatile double a = seconds, b = seconds * 2, c = seconds * 3, d = seconds * 4;
        co_await WaitSeconds(seconds);
        done += static_cast<int>(a + b + c + d) >= 0 ? 1 : 0;
    }
    Routine Blink() { co_await NextFrame(); }
};
}  // namespace

TEST(LookupAllocations, KeptRoutineFramesAndInvokeNamesServeTheirFirstUseInPlay) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are not counted in sanitizer builds";
#else
    TestEngine te;
    auto* timer = te.Create("timer")->AddComponent<Timer>();
    // The engine's own lists of routines and calls grow with smaller routines and a short name.
    for (int i = 0; i < 6; ++i) timer->StartRoutine(timer->Blink());
    timer->Invoke("w", 0.f, [] {});
    te.Frame();
    te.Frame();
    // Room for routines of every usual size, several at once, and for the scheduled names.
    Routine::KeepFrames(4096, 6);
    te.engine().KeepInvokeName("AVeryLongInvokeNameThatNeedsTheHeap");
    te.engine().KeepInvokeName("AVeryLongInvokeNameThatNeedsTheHeap");  // kept once
    std::vector<RoutineHandle> handles;
    handles.reserve(6);
    const long long before = alloc_count::count();
    for (int i = 0; i < 6; ++i) handles.push_back(timer->StartRoutine(timer->Countdown(0.01f)));
    timer->Invoke("AVeryLongInvokeNameThatNeedsTheHeap", 0.01f, [timer] { timer->done += 10; });
    EXPECT_EQ(alloc_count::count() - before, 0);
    EXPECT_TRUE(timer->IsInvoking("AVeryLongInvokeNameThatNeedsTheHeap"));
    for (int i = 0; i < 5; ++i) te.Frame();
    // The kept frames ran the routines as fresh ones would.
    EXPECT_EQ(timer->done, 6 + 10);
#endif
}
