#pragma once
// Wall time spent inside the third-party libraries the engine drives (the physics and the
// navigation library), so a benchmark can set the engine's and the game's own cost against
// theirs on the same frames. Off by default, when a scope costs one branch. The engine wraps
// each call into a library in a Scope; a scope inside another of the same library (a library
// callback that calls back into it) is not counted twice. Main thread only.
//
// Scopes are many (one per contact test) and short, so they read the processor's time-stamp
// counter where there is one (a few nanoseconds, against tens for the system clock); its rate is
// taken from the system clock over the time since timing was first switched on.
#include <array>
#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace engine {

enum class Library { Physics, Navigation };

namespace detail {
struct LibrarySlot {
    std::uint64_t ticks = 0;
    int depth = 0;
};
}  // namespace detail

class LibraryTime {
    using Slot = detail::LibrarySlot;
    using SteadyClock = std::chrono::steady_clock;

public:
    static void SetEnabled(bool on) {
        if (on && !calibrated_) {
            calibrated_ = true;
            originTicks_ = Ticks();
            originTime_ = SteadyClock::now();
        }
        enabled_ = on;
    }
    static bool enabled() { return enabled_; }
    // Seconds spent in the library since the last Reset.
    static double seconds(Library lib) { return static_cast<double>(slots_[Index(lib)].ticks) / TicksPerSecond(); }
    static void Reset() {
        for (auto& s : slots_) s.ticks = 0;
    }

    class Scope {
    public:
        explicit Scope(Library lib) {
            if (!enabled_) return;
            slot_ = &slots_[Index(lib)];
            if (slot_->depth++ == 0) started_ = Ticks();
        }
        ~Scope() {
            if (!slot_) return;
            if (--slot_->depth == 0) slot_->ticks += Ticks() - started_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Slot* slot_ = nullptr;
        std::uint64_t started_ = 0;
    };

private:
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
    static constexpr size_t Index(Library lib) { return static_cast<size_t>(lib); }
    static inline bool enabled_ = false;
    static inline bool calibrated_ = false;
    static inline std::uint64_t originTicks_ = 0;
    static inline SteadyClock::time_point originTime_{};
    static inline std::array<Slot, 2> slots_{};
};

}  // namespace engine
