#pragma once
// Advances the animated components of the running engine once per frame, in the animation phase
// (after the timed routines, before LateUpdate): animators, legacy animations and particle
// systems, in the order they were enabled. Components register themselves while they are enabled
// on an active object; components enabled during the phase start moving on the next frame.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;
class Animation;
class ParticleSystem;
class AnimatorController;

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void Animate(float dt, float unscaledDt) override;
    void FixedStep(float dt) override;

    void Add(Animator* a) { animators_.Add(a); }
    void Remove(Animator* a) { animators_.Remove(a); }
    void Add(Animation* a) { animations_.Add(a); }
    void Remove(Animation* a) { animations_.Remove(a); }
    void Add(ParticleSystem* p) { particles_.Add(p); }
    void Remove(ParticleSystem* p) { particles_.Remove(p); }
    // A particle system that may have something to do again (played, stopped with particles
    // left, given particles) is walked from the next pass on; the walk drops one that has
    // nothing left to do, so stopped effects cost nothing per frame.
    void Wake(const ParticleSystem* p) { particles_.Wake(p); }

    size_t animatorCount() const { return animators_.size(); }
    size_t particleSystemCount() const { return particles_.size(); }
    // The particle systems the next pass will step (the others are stopped without particles, or paused).
    size_t busyParticleSystemCount() const { return particles_.busyCount(); }
    // True the first time a controller is seen, so its problems are logged once.
    bool FirstSight(const AnimatorController* c) { return seenControllers_.insert(c).second; }

private:
    // A list that members may leave while it is being walked: leaving empties the slot, and the
    // list closes its gaps after the walk.
    template <class T>
    class Roster {
    public:
        void Add(T* t) {
            if (std::find(items_.begin(), items_.end(), t) == items_.end()) items_.push_back(t);
        }
        void Remove(T* t) {
            auto it = std::find(items_.begin(), items_.end(), t);
            if (it == items_.end()) return;
            *it = nullptr;
            gaps_ = true;
            if (walking_ == 0) Compact();
        }
        template <class F>
        void ForEach(F f) {
            ++walking_;
            const size_t n = items_.size();
            // The members live wherever they were allocated: fetching a few ahead hides the
            // memory latency of the lines a step reads. An animator's step reads from its
            // enabled state (some 50 bytes in) to the end of its clip time (some 170 bytes in):
            // one address in every line those bytes may span, wherever the object starts.
            constexpr size_t kAhead = 8;
            for (size_t i = 0; i < n; ++i) {
                if (i + kAhead < n) {
                    const char* ahead = reinterpret_cast<const char*>(items_[i + kAhead]);
                    __builtin_prefetch(ahead + 51);
                    __builtin_prefetch(ahead + 115);
                    __builtin_prefetch(ahead + 167);
                }
                if (items_[i]) f(items_[i]);
            }
            if (--walking_ == 0) Compact();
        }
        size_t size() const { return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](T* t) { return t; })); }

    private:
        void Compact() {
            if (!gaps_) return;
            std::erase(items_, nullptr);
            gaps_ = false;
        }
        std::vector<T*> items_;
        int walking_ = 0;
        bool gaps_ = false;
    };

    // The particle systems with, beside each, whether it may have something to do: the walk
    // reads the flags side by side and only touches the systems that are busy. A system knows
    // its place in the list, which the list keeps up to date when it closes gaps.
    class ParticleRoster {
    public:
        void Add(ParticleSystem* p);
        void Remove(ParticleSystem* p);
        void Wake(const ParticleSystem* p);
        template <class F>
        void ForEach(F f);
        size_t size() const { return live_; }
        size_t busyCount() const { return static_cast<size_t>(std::count(busy_.begin(), busy_.end(), std::uint8_t{1})); }

    private:
        void Compact();
        std::vector<ParticleSystem*> items_;
        std::vector<std::uint8_t> busy_;
        size_t live_ = 0;
        int walking_ = 0;
        bool gaps_ = false;
    };

    Engine& engine_;
    Roster<Animator> animators_;
    Roster<Animation> animations_;
    ParticleRoster particles_;
    std::set<const AnimatorController*> seenControllers_;
};

}  // namespace engine
