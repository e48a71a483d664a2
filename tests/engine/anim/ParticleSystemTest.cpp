#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/anim/Anim.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
class Particles : public ::testing::Test {
protected:
    ParticleSystem* Make(bool loop, ParticleSystemStopAction action, bool playOnAwake = true) {
        go = t.Create("effect");
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->loop = loop;
        p->duration = 1.f;
        p->startLifetime = 0.5f;
        p->rateOverTime = 10.f;
        p->stopAction = action;
        p->playOnAwake = playOnAwake;
        p->stopped.Subscribe(this, [this] { ++stoppedCalls; });
        go->SetActive(true);
        return p;
    }
    TestEngine t;
    GameObject* go = nullptr;
    int stoppedCalls = 0;
};
}  // namespace

TEST_F(Particles, OneShotPlaysForItsDurationThenItsParticlesDieThenTheStopActionRuns) {
    ParticleSystem* p = Make(false, ParticleSystemStopAction::Destroy);
    Ref<GameObject> ref(go);
    EXPECT_TRUE(p->isPlaying());
    t.Seconds(0.5);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 5);
    t.Seconds(0.5);  // the cycle ends: no more emission, particles still alive
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());
    t.Seconds(0.45);
    EXPECT_TRUE(ref);
    t.Seconds(0.1);  // the last particle has died: stopped, and the object is removed
    EXPECT_FALSE(ref);
}

TEST_F(Particles, StopEndsPlayingAtOnceAndCallsBackWhenTheLastParticleDies) {
    ParticleSystem* p = Make(true, ParticleSystemStopAction::Callback);
    t.Seconds(3.0);
    EXPECT_TRUE(p->isPlaying());  // looping: plays on
    EXPECT_EQ(p->particleCount(), 5);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
    EXPECT_TRUE(p->IsAlive());
    EXPECT_EQ(stoppedCalls, 0);
    t.Seconds(0.6);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(stoppedCalls, 1);
    p->Stop();  // already stopped: no second callback
    EXPECT_EQ(stoppedCalls, 1);

    p->Play();
    t.Seconds(0.2);
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(stoppedCalls, 2);
}

TEST_F(Particles, DisableActionDeactivatesAndDeactivationClearsWithoutStopAction) {
    ParticleSystem* p = Make(false, ParticleSystemStopAction::Disable);
    t.Seconds(1.6);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(p->isPlaying());
    go->SetActive(true);  // plays on awake again
    EXPECT_TRUE(p->isPlaying());
    t.Seconds(0.3);
    go->SetActive(false);  // cleared, not finished
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(Particles, BurstsRepeatEachCycleAndTheCapHolds) {
    ParticleSystem* p = Make(true, ParticleSystemStopAction::None, false);
    p->rateOverTime = 0.f;
    p->bursts = {{0.f, 4}, {0.5f, 2}};
    p->startLifetime = 10.f;
    p->maxParticles = 11;
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    EXPECT_EQ(p->particleCount(), 4);
    t.Seconds(0.5);
    EXPECT_EQ(p->particleCount(), 6);
    t.Seconds(0.5);
    EXPECT_EQ(p->particleCount(), 10);
    t.Seconds(0.5);
    EXPECT_EQ(p->particleCount(), 11);  // capped
    EXPECT_NEAR(p->time(), 0.5f, 1e-4f);
}

TEST_F(Particles, PlayAndStopReachChildrenAndPauseHolds) {
    ParticleSystem* parent = Make(true, ParticleSystemStopAction::None, false);
    auto* childObj = t.Create("spark", go->transform());
    auto* child = childObj->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Pause();
    const int held = child->particleCount();
    t.Seconds(1.0);
    EXPECT_TRUE(child->isPaused());
    EXPECT_EQ(child->particleCount(), held);
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPaused());
    parent->Stop();
    EXPECT_TRUE(child->isStopped());

    // A child on an inactive object does not play with its parent.
    childObj->SetActive(false);
    parent->Play();
    EXPECT_FALSE(child->isPlaying());
    childObj->SetActive(true);  // does not play on awake either
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(Particles, UnscaledSystemsRunWhileTheGameIsPaused) {
    ParticleSystem* p = Make(true, ParticleSystemStopAction::None);
    auto* other = t.Create("ui-effect")->AddComponent<ParticleSystem>();
    other->useUnscaledTime = true;
    other->startLifetime = 5.f;
    p->startLifetime = 5.f;
    t.engine().SetTimeScale(0.f);
    t.Seconds(1.0);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(other->particleCount(), 10);
}

TEST_F(Particles, CountsStayExactOverManyCyclesOfBirthsAndDeathsAndALifetimeChange) {
    // Many cycles of births and deaths run the death times through their queue again and again;
    // the count at each check is what the bursts and the lifetime give, before and after a longer
    // lifetime makes more particles alive at once.
    ParticleSystem* p = Make(true, ParticleSystemStopAction::None, false);
    p->rateOverTime = 0.f;
    p->bursts = {{0.f, 3}, {0.5f, 1}};
    p->startLifetime = 0.65f;
    p->Play();
    struct Phase {
        float lifetime;
        int atFifth, atSevenTenths;  // alive 0.2 s and 0.7 s into a cycle
    };
    for (const Phase& phase : {Phase{0.65f, 3, 1}, Phase{1.6f, 7, 5}, Phase{0.65f, 3, 1}}) {
        p->startLifetime = phase.lifetime;
        for (int cycle = 0; cycle < 40; ++cycle) {
            t.Seconds(0.2);
            if (cycle >= 3) {
                EXPECT_EQ(p->particleCount(), phase.atFifth) << phase.lifetime << " cycle " << cycle;
            }
            t.Seconds(0.5);
            if (cycle >= 3) {
                EXPECT_EQ(p->particleCount(), phase.atSevenTenths) << phase.lifetime << " cycle " << cycle;
            }
            t.Seconds(0.3);
        }
    }
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, IdleSystemsLeaveThePassAndEveryWayOfStartingAgainBringsThemBack) {
    // A system stopped without particles, or paused, is left out of the animation pass; whatever
    // gives it something to do again puts it back, and it then behaves as if it had never left.
    auto& anim = t.engine().system<AnimationSystem>();
    ParticleSystem* p = Make(false, ParticleSystemStopAction::Callback);
    t.Seconds(1.6);  // one cycle, its particles dead: stopped, and out of the pass
    ASSERT_TRUE(p->isStopped());
    EXPECT_EQ(stoppedCalls, 1);
    EXPECT_EQ(anim.busyParticleSystemCount(), 0u);

    struct Case {
        const char* how;
        void (*start)(ParticleSystem&);
        int countAfterQuarter;  // particles alive 0.25 s after the start
        bool playing;
        int stopActions;  // a system that was never playing has no stop action to run
    };
    const Case cases[] = {
        {"Play", [](ParticleSystem& s) { s.Play(); }, 2, true, 1},
        {"Emit while stopped", [](ParticleSystem& s) { s.Emit(4); }, 4, false, 0},
        {"Stop of a paused system with particles",
         [](ParticleSystem& s) {
             s.Play();
             s.Emit(3);
             s.Pause();
             s.Stop();
         },
         3, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        stoppedCalls = 0;
        c.start(*p);
        EXPECT_EQ(anim.busyParticleSystemCount(), 1u);
        t.Seconds(0.25);
        EXPECT_EQ(p->particleCount(), c.countAfterQuarter);
        EXPECT_EQ(p->isPlaying(), c.playing);
        t.Seconds(1.5);  // everything has died out: the stop action ran once, and it left again
        EXPECT_TRUE(p->isStopped());
        EXPECT_EQ(p->particleCount(), 0);
        EXPECT_EQ(stoppedCalls, c.stopActions);
        EXPECT_EQ(anim.busyParticleSystemCount(), 0u);
    }

    // Pausing takes a playing system out of the pass, playing again puts it back where it was.
    p->Play();
    t.Seconds(0.25);
    p->Pause();
    t.Frame();
    EXPECT_EQ(anim.busyParticleSystemCount(), 0u);
    t.Seconds(1.0);
    EXPECT_EQ(p->particleCount(), 2);
    p->Play();
    t.Seconds(0.25);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(Particles, SystemsKeepTheirPlaceInThePassWhenOthersLeaveIt) {
    // Systems leaving the list (deactivated or destroyed) close its gaps; those that stay keep
    // stepping, busy or idle as they are, and one that comes back joins at the end.
    std::vector<ParticleSystem*> systems;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(t.Create("effect" + std::to_string(i)));
        auto* s = objects.back()->AddComponent<ParticleSystem>();
        s->loop = true;
        s->duration = 1.f;
        s->startLifetime = 0.5f;
        s->rateOverTime = 10.f * static_cast<float>(i + 1);
        systems.push_back(s);
    }
    auto& anim = t.engine().system<AnimationSystem>();
    t.Seconds(1.0);
    systems[2]->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    objects[1]->SetActive(false);
    Destroy(objects[4]);
    t.Frame();
    EXPECT_EQ(anim.particleSystemCount(), 4u);
    EXPECT_EQ(anim.busyParticleSystemCount(), 3u);
    t.Seconds(1.0);
    for (int i : {0, 3, 5}) EXPECT_EQ(systems[static_cast<size_t>(i)]->particleCount(), 5 * (i + 1)) << i;
    EXPECT_EQ(systems[2]->particleCount(), 0);
    objects[1]->SetActive(true);  // plays on awake again, from the end of the list
    EXPECT_EQ(anim.busyParticleSystemCount(), 4u);
    t.Seconds(0.5);
    EXPECT_EQ(systems[1]->particleCount(), 10);
    systems[2]->Emit(2);
    EXPECT_EQ(anim.busyParticleSystemCount(), 5u);
    t.Seconds(1.0);
    EXPECT_EQ(systems[2]->particleCount(), 0);
    EXPECT_EQ(anim.busyParticleSystemCount(), 4u);
}

// Play, Stop and Pause reach every system of a tree, in the tree's order, however many there
// are (an effect's usual few, and more than a walk keeps on its own stack); the systems are
// listed before any is called, so a system added to the tree by a stop callback is left alone.
TEST_F(Particles, CallsReachEverySystemOfATreeOfAnySizeAndOnlyThoseThereWhenCalled) {
    for (const int children : {3, 31, 32, 33, 80}) {
        SCOPED_TRACE(children);
        ParticleSystem* root = Make(true, ParticleSystemStopAction::None, false);
        std::vector<ParticleSystem*> all{root};
        for (int i = 0; i < children; ++i) {
            GameObject* parent = i % 2 ? all.back()->gameObject() : go;
            auto* p = t.Create("spark", parent->transform())->AddComponent<ParticleSystem>();
            p->playOnAwake = false;
            all.push_back(p);
        }
        root->Play();
        for (ParticleSystem* p : all) EXPECT_TRUE(p->isPlaying());
        root->Pause();
        for (ParticleSystem* p : all) EXPECT_TRUE(p->isPaused());
        root->Play();
        // The last system, stopped with nothing left alive, adds a playing one under the root.
        ParticleSystem* added = nullptr;
        all.back()->stopAction = ParticleSystemStopAction::Callback;
        all.back()->stopped.Subscribe(this, [&] {
            if (added) return;
            added = t.Create("late", go->transform())->AddComponent<ParticleSystem>();
            added->playOnAwake = false;
            added->Play();
        });
        root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        for (ParticleSystem* p : all) EXPECT_TRUE(p->isStopped());
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->isPlaying());
        all.back()->stopped.Unsubscribe(this);
    }
}
