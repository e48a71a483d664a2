#pragma once
// Where a frame's time goes, for benchmarks: each stretch of work is booked to one kind (the
// physics library's step, the step's broadphase pass, its other calls, the navigation library,
// the engine's trigger tests, game code, the autoplay bot, the runner; anything else is the
// engine's own). Scopes nest and book exclusively: a scope pauses the one around it, so a library
// call made from game code is the library's, and the rest of that game hook is the game's. Off by
// default, when a scope costs one branch. Main thread only.
//
// Two ways to book. Timed (SetEnabled): each scope reads the processor's time-stamp counter where
// there is one (its rate is taken from the system clock over the time since timing was first
// switched on); exact, but a scope costs a counter read, which adds up over thousands of hooks a
// frame. Tracked (SetTracking): a scope only notes the kind of work now running, which a
// sampling profiler reads (current(), safe from a signal handler on the same thread).
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine {

enum class Work : std::uint8_t {
    Engine,      // the engine's own work: everything not booked to another kind
    BulletStep,  // the physics library's simulation step
    Bullet,      // the physics library's other calls (adding bodies, moving proxies, rays, overlaps)
    BulletPairs, // the step's own broadphase pass (bounds and pairs), which the engine runs after it
    Detour,      // the navigation library's queries
    Triggers,    // the engine's exact trigger tests (which call the physics library's narrow phase)
    Game,        // the hooks, routines and callbacks of components that are not the engine's
    Bot,         // the autoplay bot
    Runner,      // the program driving the frames (report, recording)
    Count
};

class FrameProfile {
    using SteadyClock = std::chrono::steady_clock;

public:
    static constexpr std::size_t kKinds = static_cast<std::size_t>(Work::Count);

    static void SetEnabled(bool on) {
        if (on == enabled_) return;
        const std::uint64_t t = Ticks();
        if (on) {
            if (!calibrated_) {
                calibrated_ = true;
                originTicks_ = t;
                originTime_ = SteadyClock::now();
            }
            current_.store(Work::Engine, std::memory_order_relaxed);
        } else {
            ticks_[Index(current())] += t - mark_;
        }
        mark_ = t;
        enabled_ = on;
    }
    static bool enabled() { return enabled_; }
    static void SetTracking(bool on) {
        tracking_ = on;
        current_.store(Work::Engine, std::memory_order_relaxed);
    }
    static Work current() { return current_.load(std::memory_order_relaxed); }
    // Seconds booked to a kind since the last Reset.
    static double seconds(Work w) { return static_cast<double>(ticks_[Index(w)]) / TicksPerSecond(); }
    static double total() {
        std::uint64_t sum = 0;
        for (std::uint64_t t : ticks_) sum += t;
        return static_cast<double>(sum) / TicksPerSecond();
    }
    static void Reset() {
        for (auto& t : ticks_) t = 0;
        mark_ = Ticks();
    }

    class Scope {
    public:
        explicit Scope(Work w) {
            if (!enabled_ && !tracking_) return;
            on_ = true;
            saved_ = enabled_ ? Switch(w) : Track(w);
        }
        ~Scope() {
            if (on_) enabled_ ? Switch(saved_) : Track(saved_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Work saved_ = Work::Engine;
        bool on_ = false;
    };

    // Around a component's hook: tracked only (a hook runs too often to be timed one by one).
    class Hook {
    public:
        explicit Hook(Work w) {
            if (!tracking_) return;
            on_ = true;
            saved_ = Track(w);
        }
        ~Hook() {
            if (on_) Track(saved_);
        }
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

    private:
        Work saved_ = Work::Engine;
        bool on_ = false;
    };

private:
    static Work Switch(Work to) {
        const Work was = current();
        if (was == to) return was;
        const std::uint64_t t = Ticks();
        ticks_[Index(was)] += t - mark_;
        mark_ = t;
        current_.store(to, std::memory_order_relaxed);
        return was;
    }
    static Work Track(Work to) {
        const Work was = current();
        current_.store(to, std::memory_order_relaxed);
        return was;
    }
    static std::uint64_t Ticks() {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count());
#endif
    }
    static double TicksPerSecond() {
        const double elapsed = std::chrono::duration<double>(SteadyClock::now() - originTime_).count();
        const double ticks = static_cast<double>(Ticks() - originTicks_);
        return elapsed > 0 && ticks > 0 ? ticks / elapsed : 1e9;
    }
    static constexpr std::size_t Index(Work w) { return static_cast<std::size_t>(w); }
    static inline bool enabled_ = false;
    static inline bool calibrated_ = false;
    static inline bool tracking_ = false;
    static inline std::atomic<Work> current_{Work::Engine};
    static inline std::uint64_t mark_ = 0;
    static inline std::uint64_t originTicks_ = 0;
    static inline SteadyClock::time_point originTime_{};
    static inline std::array<std::uint64_t, kKinds> ticks_{};
};

}  // namespace engine
