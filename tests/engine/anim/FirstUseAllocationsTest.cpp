// Animation work that first happens in play, when an object made with its level is first turned
// on or an effect first plays, takes nothing from the heap: a component registering its handlers
// on a fresh animator (long event names among them), and playing or stopping an effect whose
// tree has more systems than any effect before it. Every allocation of the program is counted
// around them (bench's counter, the one file of this program that includes it; not taken under a
// sanitizer's allocator).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/anim/Anim.h"

#include "common/HeapCount.h"

using namespace engine;
using testing_support::HeapAllocations;
using testing_support::TestEngine;

namespace {
// Registers four handlers when it first wakes, as a character's body does.
struct Body : Component {
    int bites = 0, finishes = 0;
    long long heapInAwake = -1;
    void Awake() override {
        auto* a = GetComponent<Animator>();
        const long long before = HeapAllocations();
        a->On("Bit", this, [this] { ++bites; });
        a->On("FinishHitMonster", this, [this] { ++finishes; });
        a->On("FinishDie", this, [this] { ++finishes; });
        a->On("FinishAgonia", this, [this] { ++finishes; });
        heapInAwake = HeapAllocations() - before;
    }
};

// A root system with `count` systems below it, two levels deep, none playing.
ParticleSystem* Effect(TestEngine& t, const std::string& name, int count) {
    GameObject* root = t.Create(name);
    auto* top = root->AddComponent<ParticleSystem>();
    top->playOnAwake = false;
    GameObject* branch = root;
    for (int i = 0; i < count; ++i) {
        if (i % 8 == 0) branch = t.Create(name + "-branch", root->transform());
        GameObject* leaf = t.Create(name + "-leaf", branch->transform());
        leaf->AddComponent<ParticleSystem>()->playOnAwake = false;
    }
    return top;
}
}  // namespace

TEST(AnimationFirstUse, HandlersRegisteredOnAFreshAnimatorTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    testing_support::QuietLog quiet;
    TestEngine t;
    GameObject* go = t.Create("monster");
    go->SetActive(false);
    go->AddComponent<Animator>();
    Body* body = go->AddComponent<Body>();
    t.Frame();
    go->SetActive(true);
    EXPECT_EQ(body->heapInAwake, 0);
    auto* a = go->GetComponent<Animator>();
    a->FireEvent("Bit");
    a->FireEvent("FinishHitMonster");
    a->FireEvent("FinishAgonia");
    EXPECT_EQ(body->bites, 1);
    EXPECT_EQ(body->finishes, 2);
}

TEST(AnimationFirstUse, StoppingAndPausingAnEffectTreeLargerThanAnyBeforeTakesNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    TestEngine t;
    ParticleSystem* small = Effect(t, "small", 2);
    ParticleSystem* large = Effect(t, "large", 24);
    t.Frame();
    small->Stop();
    const long long before = HeapAllocations();
    large->Stop();
    large->Pause();
    large->Clear();
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_TRUE(large->isStopped());
}
