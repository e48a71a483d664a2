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
