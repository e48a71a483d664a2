#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void AnimationSystem::ParticleRoster::Add(ParticleSystem* p) {
    if (p->rosterSlot_ >= 0) return;
    // Room for a level's effects from the first one on (the first is enabled as a level loads),
    // so effects made later in a game seldom grow the lists.
    if (items_.capacity() == 0) {
        items_.reserve(64);
        busy_.reserve(64);
    }
    p->rosterSlot_ = static_cast<int>(items_.size());
    items_.push_back(p);
    busy_.push_back(1);
    ++live_;
}

void AnimationSystem::ParticleRoster::Remove(ParticleSystem* p) {
    if (p->rosterSlot_ < 0) return;
    const auto slot = static_cast<size_t>(p->rosterSlot_);
    items_[slot] = nullptr;
    busy_[slot] = 0;
    p->rosterSlot_ = -1;
    --live_;
    gaps_ = true;
    if (walking_ == 0) Compact();
}

void AnimationSystem::ParticleRoster::Wake(const ParticleSystem* p) {
    if (p->rosterSlot_ >= 0) busy_[static_cast<size_t>(p->rosterSlot_)] = 1;
}

template <class F>
void AnimationSystem::ParticleRoster::ForEach(F f) {
    ++walking_;
    // Members added during the walk wait for the next one, as with the other lists.
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!busy_[i]) continue;
        ParticleSystem* p = items_[i];
        f(p);
        // Still listed here after its step (which may have run a stop action) and with nothing
        // left to do: skipped until something wakes it.
        if (items_[i] == p && p->Idle()) busy_[i] = 0;
    }
    if (--walking_ == 0) Compact();
}

void AnimationSystem::ParticleRoster::Compact() {
    if (!gaps_) return;
    gaps_ = false;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
        ParticleSystem* p = items_[r];
        if (!p) continue;
        items_[w] = p;
        busy_[w] = busy_[r];
        p->rosterSlot_ = static_cast<int>(w);
        ++w;
    }
    items_.resize(w);
    busy_.resize(w);
}

void AnimationSystem::Animate(float /*dt*/, float /*unscaledDt*/) {
    // The engine's double frame times, so clip time is not a sum of rounded floats.
    const double dt = engine_.deltaTime();
    const double unscaled = engine_.unscaledDeltaTime();
    animators_.ForEach([&](Animator* a) {
        if (a->updateMode == Animator::UpdateMode::Normal) a->Step(dt);
        else if (a->updateMode == Animator::UpdateMode::UnscaledTime) a->Step(unscaled);
    });
    animations_.ForEach([&](Animation* a) { a->Advance(static_cast<float>(dt)); });
    particles_.ForEach([&](ParticleSystem* p) { p->Simulate(static_cast<float>(p->useUnscaledTime ? unscaled : dt)); });
}

void AnimationSystem::FixedStep(float /*dt*/) {
    const double dt = engine_.fixedDeltaTime();
    animators_.ForEach([&](Animator* a) {
        if (a->updateMode == Animator::UpdateMode::AnimatePhysics) a->Step(dt);
    });
}

}  // namespace engine
