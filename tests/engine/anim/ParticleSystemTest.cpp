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
