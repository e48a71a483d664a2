#pragma once
// A particle effect as the game sees it: played and stopped, playing or not, emitting for a
// duration (once or looping), and what happens to its object when it has finished. Particles are
// counted, not drawn: each lives startLifetime seconds, so a stopped system stays alive until the
// last one dies, and only then does it count as stopped and run its stop action.
//
// With playOnAwake the system starts whenever its object becomes active; deactivating the object
// clears it. Play and Stop reach the particle systems of child objects too unless told otherwise;
// a system on an inactive object does not play.
#include <vector>

#include "engine/core/Core.h"

namespace engine {

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem final : public Component {
public:
    struct Burst {
        float time = 0.f;  // seconds into each cycle
        int count = 1;
    };

    float duration = 5.f;       // length of one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    float startLifetime = 5.f;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<Burst> bursts;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles at once, whether or not the system is playing.
    void Emit(int count);

    // Playing from Play() until Stop(), or until a finished cycle's last particle has died.
    bool isPlaying() const { return state_ == Run::Playing; }
    bool isPaused() const { return state_ == Run::Paused; }
    bool isStopped() const { return state_ == Run::Stopped; }
    bool isEmitting() const { return state_ == Run::Playing && emitting_; }
    // Still emitting or holding live particles.
    bool IsAlive() const { return isEmitting() || !deaths_.empty(); }
    int particleCount() const { return static_cast<int>(deaths_.size()); }
    // Seconds into the current cycle.
    float time() const;

    // Raised when the system has finished and its stop action is Callback.
    Event<> stopped;

    // One step of dt seconds of the system's own time, before simulationSpeed.
    void Simulate(float dt) {
        // A paused system, or a stopped one without particles, has nothing to do.
        if (Idle()) return;
        SimulateRunning(dt);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    enum class Run { Stopped, Playing, Paused };
    // Nothing for Simulate to do: paused, or stopped without particles.
    bool Idle() const { return state_ == Run::Paused || (state_ == Run::Stopped && deaths_.empty()); }
    // Tells the animation system this system may have something to do again.
    void Wake() const;
    template <class F>
    void ForTree(bool withChildren, F f);
    void SimulateRunning(float dt);
    void EmitOver(double from, double to);
    void Spawn(int count);
    void Finish();

    Run state_ = Run::Stopped;
    bool emitting_ = false;
    bool finishPending_ = false;  // stopped, waiting for the last particle before the stop action
    double age_ = 0.0;       // seconds since Play, simulation time
    double clock_ = 0.0;     // simulation clock the particles' death times refer to
    double rateCarry_ = 0.0; // fractional particles owed by the rate
    // Death times, ascending, as a queue in a vector that keeps its room: the dead are dropped
    // from the front by moving a start index, and the room they leave is reused once the vector
    // is full, so a steadily emitting system stops allocating once it holds its peak count.
    struct DeathTimes {
        // Room for a typical effect from the start, taken when the system is made rather than
        // piecewise by its first emissions.
        DeathTimes() { times.reserve(64); }
        DeathTimes(const DeathTimes& o) : DeathTimes() { times.assign(o.times.begin() + static_cast<std::ptrdiff_t>(o.head), o.times.end()); }
        DeathTimes& operator=(const DeathTimes& o) {
            if (this != &o) {
                times.assign(o.times.begin() + static_cast<std::ptrdiff_t>(o.head), o.times.end());
                head = 0;
            }
            return *this;
        }
        std::vector<double> times;
        size_t head = 0;
        bool empty() const { return head == times.size(); }
        size_t size() const { return times.size() - head; }
        double front() const { return times[head]; }
        void clear() {
            times.clear();
            head = 0;
        }
        void pop_front() {
            if (++head == times.size()) clear();
        }
        void push_back(double t) {
            if (head > 0 && times.size() == times.capacity()) {
                times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
            times.push_back(t);
        }
    };
    DeathTimes deaths_;
    // Where the animation system lists this system (-1: not listed).
    int rosterSlot_ = -1;
};

}  // namespace engine
