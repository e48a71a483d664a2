#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
bool Boolish(Type t) { return t == Type::Bool || t == Type::Trigger; }
const char* TypeName(Type t) {
    switch (t) {
        case Type::Float: return "float";
        case Type::Int: return "int";
        case Type::Bool: return "bool";
        case Type::Trigger: return "trigger";
    }
    return "?";
}
const std::string kNoState;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    if (controller_ && Engine::Current().system<AnimationSystem>().FirstSight(controller_.get()))
        for (const std::string& problem : controller_->Validate()) Log::Warning(problem);
    Rebind();
}

void Animator::Rebind() {
    params_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Value v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == Type::Trigger ? false : p.defaultBool;
        params_[p.name] = v;
    }
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.0);
}

void Animator::OnEnable() {
    if (wasEnabled_ && !keepAnimatorStateOnDisable) Rebind();
    wasEnabled_ = true;
    Engine::Current().system<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    if (auto* sys = Engine::Current().findSystem<AnimationSystem>()) sys->Remove(this);
}

// ---- Parameters -----------------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& line) const {
    if (warned_.insert(key).second) Log::Warning("Animator on '" + name() + "': " + line);
}

Animator::Value* Animator::Slot(const std::string& p, Type type) {
    auto it = params_.find(p);
    if (it == params_.end()) {
        if (controller_) Warn("missing " + p, "parameter '" + p + "' does not exist");
        Value v;
        v.type = type;
        return &params_.emplace(p, v).first->second;
    }
    if (it->second.type != type && !(Boolish(type) && Boolish(it->second.type))) {
        Warn("type " + p, std::string("parameter '") + p + "' is a " + TypeName(it->second.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &it->second;
}

const Animator::Value* Animator::Find(const std::string& p) const {
    auto it = params_.find(p);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetInteger(const std::string& p, int value) {
    if (Value* v = Slot(p, Type::Int)) v->i = value;
}
int Animator::GetInteger(const std::string& p) const {
    const Value* v = Find(p);
    return v && v->type == Type::Int ? v->i : 0;
}
void Animator::SetFloat(const std::string& p, float value) {
    if (Value* v = Slot(p, Type::Float)) v->f = value;
}
float Animator::GetFloat(const std::string& p) const {
    const Value* v = Find(p);
    return v && v->type == Type::Float ? v->f : 0.f;
}
void Animator::SetBool(const std::string& p, bool value) {
    if (Value* v = Slot(p, Type::Bool)) v->b = value;
}
bool Animator::GetBool(const std::string& p) const {
    const Value* v = Find(p);
    return v && Boolish(v->type) && v->b;
}
void Animator::SetTrigger(const std::string& p) {
    if (Value* v = Slot(p, Type::Trigger)) v->b = true;
}
void Animator::ResetTrigger(const std::string& p) {
    if (Value* v = Slot(p, Type::Trigger)) v->b = false;
}

// ---- States ---------------------------------------------------------------------------------

const AnimatorController::State* Animator::current() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) return nullptr;
    return &controller_->states()[static_cast<size_t>(state_)];
}

bool Animator::HasState(const std::string& stateName) const { return controller_ && controller_->FindState(stateName) >= 0; }

const std::string& Animator::currentStateName() const {
    const auto* s = current();
    return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
    const auto* s = current();
    return s ? static_cast<float>(clipTime_.normalizedTime(s->clip)) : 0.f;
}

float Animator::StateSpeed() const {
    const auto* s = current();
    if (!s) return 0.f;
    return s->speed * (s->speedParameter.empty() ? 1.f : GetFloat(s->speedParameter));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    AnimatorStateInfo info;
    if (const auto* s = current()) {
        info.name = s->name;
        info.normalizedTime = normalizedTime();
        info.length = s->clip.length;
        info.speed = StateSpeed();
        info.loop = s->clip.loop;
    }
    return info;
}

void Animator::Enter(int state, double atSeconds) {
    state_ = state;
    clipTime_.Restart(atSeconds);
    ++entries_;
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const int idx = controller_ ? controller_->FindState(stateName) : -1;
    if (idx < 0) {
        Warn("play " + stateName, "state '" + stateName + "' could not be found");
        return false;
    }
    if (normalizedTime < 0.f && idx == state_) return true;
    const float len = controller_->states()[static_cast<size_t>(idx)].clip.length;
    Enter(idx, std::max(0.f, normalizedTime) * len);
    return true;
}

// ---- Transitions ----------------------------------------------------------------------------

bool Animator::ConditionHolds(const AnimatorController::Condition& c) const {
    using M = AnimatorController::ConditionMode;
    const Value* v = Find(c.parameter);
    if (!v) return false;
    const float number = v->type == Type::Float ? v->f : static_cast<float>(v->i);
    switch (c.mode) {
        case M::If: return Boolish(v->type) && v->b;
        case M::IfNot: return Boolish(v->type) && !v->b;
        case M::Greater: return !Boolish(v->type) && number > c.threshold;
        case M::Less: return !Boolish(v->type) && number < c.threshold;
        case M::Equals: return v->type == Type::Int && v->i == static_cast<int>(std::lround(c.threshold));
        case M::NotEqual: return v->type == Type::Int && v->i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

bool Animator::TryTransition(const AnimatorController::Transition& t) {
    const int to = controller_->FindState(t.to);
    if (to < 0 || (t.conditions.empty() && !t.hasExitTime)) return false;
    if (t.fromAnyState() && to == state_ && !t.canTransitionToSelf) return false;
    for (const auto& c : t.conditions)
        if (!ConditionHolds(c)) return false;
    if (t.hasExitTime) {
        const auto* s = current();
        if (!s) return false;
        const AnimationClip& clip = s->clip;
        // A looping clip offers an exit point below 1 once per loop, on the frame that crosses
        // it; any other exit point stays open once reached.
        bool reached;
        if (clip.length <= 0.f) reached = t.exitTime <= 1.f;
        else if (clip.loop && t.exitTime < 1.f) reached = clipTime_.LastAdvanceCrossedInLoop(clip, t.exitTime);
        else reached = clipTime_.time() + ClipTime::kSlack >= static_cast<double>(t.exitTime) * clip.length;
        if (!reached) return false;
    }
    for (const auto& c : t.conditions)
        if (auto it = params_.find(c.parameter); it != params_.end() && it->second.type == Type::Trigger)
            it->second.b = false;
    Enter(to, 0.0);
    return true;
}

bool Animator::TryTransitions() {
    for (const auto& t : controller_->transitions())
        if (t.fromAnyState() && TryTransition(t)) return true;
    const std::string& from = currentStateName();
    if (from.empty()) return false;
    for (const auto& t : controller_->transitions())
        if (!t.fromAnyState() && t.from == from && TryTransition(t)) return true;
    return false;
}

// ---- Playback and events --------------------------------------------------------------------

void Animator::Step(double dt) {
    if (!controller_ || !isActiveAndEnabled()) return;
    // Handlers may replace the controller; the clip being read must outlive them.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    TryTransitions();
    const auto* s = current();
    if (!s) return;
    std::vector<const AnimationEvent*> crossed;
    clipTime_.Advance(s->clip, dt * speed * StateSpeed(), &crossed);
    const uint64_t entry = entries_;
    for (const AnimationEvent* e : crossed) {
        // A handler that switched states, disabled the animator or deactivated its object ends
        // the delivery of this clip's remaining events.
        if (entries_ != entry || !isActiveAndEnabled()) break;
        FireEvent(e->functionName);
    }
}

void Animator::FireEvent(const std::string& event) {
    if (handlers_.Deliver(event) == 0) Warn("event " + event, "AnimationEvent '" + event + "' has no receiver");
    eventRaised.Raise(event);
}

}  // namespace engine
