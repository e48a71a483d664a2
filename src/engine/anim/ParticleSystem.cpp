/*
 * Simulates particle effects as a queue of death times instead of drawn particles. Play starts a
 * cycle, SimulateRunning advances the clock, drops the dead and emits what the step is due through
 * EmitOver and Spawn, and Finish runs the stop action once emission has ended and no particle is
 * left. age_ measures the current run, while clock_ is what death times refer to.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/detail/ClipTime.h"

namespace engine {

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The systems are listed before any is called, so what f does to the tree does not change
    // the walk. An effect's tree fits the room on the stack; a larger one is listed on the heap.
    constexpr size_t kTreeRoom = 32;
    ParticleSystem* room[kTreeRoom];
    size_t count = 0;
    gameObject()->ForEachInChildren<ParticleSystem>(
        [&](ParticleSystem* p) {
            // Counting goes on past the array's end, so the total tells whether the tree fitted
            // and how much to reserve.
            if (count < kTreeRoom) room[count] = p;
            ++count;
        },
        true);
    if (count <= kTreeRoom) {
        for (size_t i = 0; i < count; ++i) f(*room[i]);
        return;
    }
    std::vector<ParticleSystem*> tree;
    tree.reserve(count);
    gameObject()->GetComponentsInChildren(tree, true);
    for (ParticleSystem* p : tree) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A system on an inactive object cannot play; it starts when activated, if it plays on awake.
        if (!p.isActiveAndEnabled()) return;
        // Resuming keeps age_ and rateCarry_, so the cycle goes on where it was paused.
        if (p.state_ == Run::Paused) {
            p.state_ = Run::Playing;
            p.Wake();
            return;
        }
        // Playing again while still playing leaves the running cycle alone.
        if (p.state_ == Run::Playing && p.emitting_) return;
        p.state_ = Run::Playing;
        p.Wake();
        p.finishPending_ = false;
        p.emitting_ = true;
        // clock_ is not reset with age_, because particles left from an earlier run still have
        // death times on it.
        p.age_ = 0.0;
        p.rateCarry_ = 0.0;
        // The negative start lets a burst at time 0 fire now; the first simulated step starts at
        // 0, which EmitOver excludes, so it does not fire twice.
        p.EmitOver(-1.0, 0.0);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        const bool clear = behavior == ParticleSystemStopBehavior::StopEmittingAndClear;
        // Already finished: only particles added by Emit can be left, and the stop action must not
        // run again.
        if (p.state_ == Run::Stopped && !p.finishPending_) {
            if (clear) p.deaths_.clear();
            return;
        }
        p.emitting_ = false;
        p.state_ = Run::Stopped;
        p.Wake();
        if (clear) p.deaths_.clear();
        // With live particles left, SimulateRunning finishes the job when the last one dies;
        // otherwise it happens here.
        p.finishPending_ = !p.deaths_.empty();
        if (!p.finishPending_) p.Finish();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == Run::Playing) p.state_ = Run::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.deaths_.clear(); });
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
    Wake();
}

void ParticleSystem::Wake() const {
    if (rosterSlot_ < 0) return;
    if (auto* sys = Engine::Current().findSystem<AnimationSystem>()) sys->Wake(this);
}

float ParticleSystem::time() const {
    const double t = std::max(0.0, age_ - startDelay);
    // With a duration of 5 and a delay of 1, age 13 gives 12 seconds of running: 2 when looping, 5
    // when not.
    if (!loop || duration <= 0.f) return static_cast<float>(std::min<double>(t, duration));
    return static_cast<float>(std::fmod(t, static_cast<double>(duration)));
}

void ParticleSystem::Spawn(int count) {
    // What exceeds maxParticles is lost, not owed. Appending keeps the queue ascending because
    // clock_ never runs backwards, provided startLifetime is not lowered while particles live.
    for (int i = 0; i < count && static_cast<int>(deaths_.size()) < maxParticles; ++i)
        deaths_.push_back(clock_ + startLifetime);
}

// Emits what the rate and the bursts give between two ages (exclusive below, inclusive above).
void ParticleSystem::EmitOver(double from, double to) {
    const double dur = duration > 0.f ? duration : 0.0;
    double a = std::max(0.0, from - startDelay), b = to - startDelay;
    if (b < 0.0) return;
    if (!loop) b = std::min(b, dur);
    if (b > a) {
        // At 10 per second, a step of 0.25 owes 2.5: 2 are spawned and 0.5 carried, so the next
        // such step gives 3. The slack keeps a sum rounded just below a whole number from losing a
        // particle.
        rateCarry_ += (b - a) * rateOverTime;
        const int whole = static_cast<int>(std::floor(rateCarry_ + ClipTime::kSlack));
        rateCarry_ -= whole;
        Spawn(whole);
    }
    const double lo = from - startDelay + (from < 0.0 ? -ClipTime::kSlack : ClipTime::kSlack);
    const double hi = to - startDelay + ClipTime::kSlack;
    const long cycles = loop && dur > 0.0 ? static_cast<long>(std::floor(hi / dur)) : 0;
    // A step may span cycles: with a duration of 2 and a burst at 0.5, going from 1.9 to 2.6
    // checks cycles 0 and 1 and fires the burst at 2.5.
    for (long k = std::max(0L, loop && dur > 0.0 ? static_cast<long>(std::floor(lo / dur)) : 0L); k <= cycles; ++k)
        for (const Burst& burst : bursts) {
            const double at = static_cast<double>(k) * dur + burst.time;
            if (at > lo && at <= hi && burst.time <= dur) Spawn(burst.count);
        }
}

void ParticleSystem::SimulateRunning(float dt) {
    const double step = std::max(0.0, static_cast<double>(dt) * simulationSpeed);
    // Advanced before the dead are dropped, and those before emission, so that their places count
    // as free under maxParticles.
    clock_ += step;
    while (!deaths_.empty() && deaths_.front() <= clock_ + ClipTime::kSlack) deaths_.pop_front();
    if (state_ == Run::Playing && emitting_) {
        const double from = age_;
        age_ += step;
        EmitOver(from, age_);
        // Tested after EmitOver, so the step that reaches the end still emits its share.
        if (!loop && age_ - startDelay + ClipTime::kSlack >= duration) emitting_ = false;
    }
    if (deaths_.empty() && (finishPending_ || (state_ == Run::Playing && !emitting_))) {
        state_ = Run::Stopped;
        finishPending_ = false;
        // Comes last, with the state already settled, so a handler of stopped may call Play
        // without its new state being overwritten.
        Finish();
    }
}

void ParticleSystem::Finish() {
    switch (stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Destroy(gameObject()); break;
        case ParticleSystemStopAction::Callback: stopped.Raise(); break;
    }
}

void ParticleSystem::OnEnable() {
    // Listed before playing, since Wake does nothing while rosterSlot_ is negative.
    Engine::Current().system<AnimationSystem>().Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Deactivation clears the effect without counting as finishing it.
    state_ = Run::Stopped;
    emitting_ = false;
    finishPending_ = false;
    deaths_.clear();
    if (auto* sys = Engine::Current().findSystem<AnimationSystem>()) sys->Remove(this);
}

}  // namespace engine
