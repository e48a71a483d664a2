#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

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
