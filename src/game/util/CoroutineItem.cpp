/*
 * Starts runs of a routine on its owner and keeps the handle of the newest one, so Stop reaches
 * that run and no earlier one.
 */
#include "game/util/CoroutineItem.h"

CoroutineItem::CoroutineItem(engine::Component* o, RoutineFactory r, bool start)
    : owner(o), routine(std::move(r)) {
    if (start) Start();
}

CoroutineItem& CoroutineItem::operator=(const CoroutineItem& other) {
    if (this != &other) {
        owner = other.owner;
        routine = other.routine;
        handle_ = {};
    }
    return *this;
}

void CoroutineItem::Start() {
    engine::Component* o = owner.get();
    if (!o || !routine) {
        engine::Log::Error("CoroutineItem - Start without an owner or a routine");
        handle_ = {};
        return;
    }
    handle_ = o->StartRoutine(routine());
}

void CoroutineItem::Stop() {
    if (!handle_) return;
    // The owner may be gone by now; the handle is then stopped directly.
    if (engine::Component* o = owner.get()) o->StopRoutine(handle_);
    else handle_.Stop();
}
