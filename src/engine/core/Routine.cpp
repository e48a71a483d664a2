#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Frames are rounded up to whole slots; the largest pooled frame is kSlots slots. A block sits in
// the list of its size until a frame of that size is made again; the lists are plain per-thread
// arrays (nothing to destroy at exit), and a block freed on another thread joins that thread's.
// Sanitizer builds take every frame from the heap, so that their checks see each one.
constexpr size_t kSlot = 64;
constexpr size_t kSlots = 64;
struct FreeFrame {
    FreeFrame* next;
};
thread_local FreeFrame* tFreeFrames[kSlots + 1] = {};

size_t SlotsOf(size_t size) { return (size + kSlot - 1) / kSlot; }
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    const size_t slots = SlotsOf(size);
    if (!kPooled || slots > kSlots) return ::operator new(size);
    if (FreeFrame* f = tFreeFrames[slots]) {
        tFreeFrames[slots] = f->next;
        return f;
    }
    return ::operator new(slots * kSlot);
}

void Routine::promise_type::operator delete(void* frame, size_t size) noexcept {
    const size_t slots = SlotsOf(size);
    if (!kPooled || slots > kSlots) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = tFreeFrames[slots];
    tFreeFrames[slots] = f;
}

void Routine::KeepFrames(size_t largestBytes, size_t count) {
    if (!kPooled) return;
    const size_t top = std::min(SlotsOf(largestBytes), kSlots);
    for (size_t slots = 1; slots <= top; ++slots) {
        size_t waiting = 0;
        for (FreeFrame* f = tFreeFrames[slots]; f && waiting < count; f = f->next) ++waiting;
        for (; waiting < count; ++waiting) {
            auto* f = static_cast<FreeFrame*>(::operator new(slots * kSlot));
            f->next = tFreeFrames[slots];
            tFreeFrames[slots] = f;
        }
    }
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    p.pred = std::move(pred);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
    Engine& e = Engine::Current();
    auto& p = parent.promise();
    p.kind = WaitKind::Child;
    p.child = e.runningOwner_ ? e.StartRoutine(e.runningOwner_, Routine(std::exchange(child, {}))) : 0;
}

bool RoutineHandle::Running() const {
    Engine* e = Engine::CurrentOrNull();
    return e && id_ && e->RoutineRunning(id_);
}

void RoutineHandle::Stop() {
    if (Engine* e = Engine::CurrentOrNull(); e && id_) e->StopRoutine(id_);
    id_ = 0;
}

}  // namespace engine
