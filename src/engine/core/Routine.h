#pragma once
// Timed routines: C++20 coroutines owned by a component and advanced by the engine once per frame.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.25f); } }
//   handle_ = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait when started, then resumes in the routine phase
// of the frame its wait ends. It stops when its owner is deactivated or destroyed, or when its handle
// is stopped. Every awaiter has a user-declared constructor: g++ 12 destroys a braced aggregate
// temporary used as a co_await operand twice.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Until, Child };

class Routine {
public:
    // Awaiters only describe the wait; the engine turns it into a deadline when the routine
    // suspends, so awaiting needs no access to the engine.
    struct promise_type {
        WaitKind kind = WaitKind::None;
        float seconds = 0;           // GameTime / RealTime
        uint64_t child = 0;          // Child: id of the routine being awaited
        std::function<bool()> pred;  // Until
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Routine frames come from free lists kept per thread and by size, so starting a routine
        // in play (a wait, a fade, a chase) takes nothing from the heap once one of its size has
        // ended before.
        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size) noexcept;
    };
    // Fills this thread's free lists so that each frame size up to `largestBytes` has at least
    // `count` frames waiting: the first routines of each size started in play then take nothing
    // from the heap either. (Sanitizer builds keep no lists: nothing is done.)
    static void KeepFrames(size_t largestBytes, size_t count);
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // `co_await Child()` starts the child on the same owner and resumes when it has finished.
    struct ChildAwaiter {
        explicit ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();  // never handed to the engine
        }
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
        Handle child;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter(Release()); }

private:
    Handle h_;
};

// Waits until a later frame; never resumes in the frame it was awaited in.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().kind = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Waits a number of seconds of game time (scaled by the time scale; frozen at scale 0).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = WaitKind::GameTime;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Waits a number of seconds of unscaled time (runs during a pause).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = WaitKind::RealTime;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
    float seconds;
};

// Checks the condition once a frame, in the routine phase, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
    std::function<bool()> pred;
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([q = std::move(p)] { return !q(); }) {}
};

// Identifies one run of a routine; stopping it stops that run only.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the run has neither finished nor been stopped.
    bool Running() const;
    void Stop();

private:
    uint64_t id_ = 0;
};

}  // namespace engine
