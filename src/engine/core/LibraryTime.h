#pragma once
// Wall time spent inside the third-party libraries the engine drives (the physics and the
// navigation library), so a benchmark can set the engine's and the game's own cost against
// theirs on the same frames. Off by default, when a scope costs one branch. The engine wraps
// each call into a library in a Scope; a scope inside another of the same library (a library
// callback that calls back into it) is not counted twice. Main thread only.
#include <array>
#include <chrono>

namespace engine {

enum class Library { Physics, Navigation };

namespace detail {
struct LibrarySlot {
    double seconds = 0;
    int depth = 0;
};
}  // namespace detail

class LibraryTime {
    using Slot = detail::LibrarySlot;

public:
    static void SetEnabled(bool on) { enabled_ = on; }
    static bool enabled() { return enabled_; }
    static double seconds(Library lib) { return slots_[Index(lib)].seconds; }
    static void Reset() {
        for (auto& s : slots_) s.seconds = 0;
    }

    class Scope {
    public:
        explicit Scope(Library lib) {
            if (!enabled_) return;
            slot_ = &slots_[Index(lib)];
            if (slot_->depth++ == 0) started_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (!slot_) return;
            if (--slot_->depth == 0)
                slot_->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Slot* slot_ = nullptr;
        std::chrono::steady_clock::time_point started_;
    };

private:
    static constexpr size_t Index(Library lib) { return static_cast<size_t>(lib); }
    static inline bool enabled_ = false;
    static inline std::array<Slot, 2> slots_{};
};

}  // namespace engine
