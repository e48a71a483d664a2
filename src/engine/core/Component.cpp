/*
 * Turns a component's flags and its object's state into lifecycle calls, and hands routines and
 * timed calls to the current engine. SetEnabled, and the engine when it wakes or destroys objects,
 * end in RefreshActive, which compares the wanted state with active_ and calls EnterActive or
 * LeaveActive where they differ. Entering lists the component for its per-frame hooks and queues
 * its Start; leaving takes it off the lists before OnDisable runs.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return go_->name; }
const std::string& Component::tag() const { return go_->tag; }
bool Component::CompareTag(std::string_view t) const { return go_->tag == t; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshActive();
}

void Component::RefreshActive() {
    if (isTransform_) return;
    const bool objectLive = !destroying_ && go_->activeInHierarchy_ && !go_->building_;
    if (objectLive && !awoken_) {
        awoken_ = true;
        Awake();
    }
    // Asked again after Awake, because that hook may disable the component or deactivate its
    // object; OnEnable then does not run.
    const bool should = objectLive && enabled_ && go_->activeInHierarchy_ && !destroying_;
    if (should && !active_) EnterActive();
    else if (!should && active_) LeaveActive();
}

void Component::EnterActive() {
    active_ = true;
    OnEnable();
    if (!active_) return;  // OnEnable turned it off again
    Engine& e = Engine::Current();
    e.Register(this);
    if (!started_) e.QueueStart(this);
}

void Component::LeaveActive() {
    active_ = false;
    Engine::Current().Unregister(this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    if (!go_->activeInHierarchy_ || destroying_) {
        Log::Warning("Routine couldn't be started because the object '" + go_->name + "' is inactive");
        return {};
    }
    return RoutineHandle(Engine::Current().StartRoutine(this, std::move(routine)));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) Engine::Current().StopRoutine(handle.id());
    handle = {};
}

void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(this); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    Engine::Current().AddInvoke(this, name, delay, -1.0, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    // A negative rate marks a single call, so zero and below become 0.0001 s. RunInvokes calls an
    // entry at most once per pass, so in effect that is one call per frame.
    Engine::Current().AddInvoke(this, name, delay, rate > 0.f ? rate : 0.0001, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { Engine::Current().CancelInvoke(this, &name); }
void Component::CancelInvoke() { Engine::Current().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Current().IsInvoking(this, name); }

}  // namespace engine
