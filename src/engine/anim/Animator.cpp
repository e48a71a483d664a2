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
    changed_ = true;
    if (!controller_) {
        graph_.reset();
        slotOf_.clear();
        timedOpen_ = false;
        return;
    }
    for (const auto& p : controller_->parameters()) {
        Value v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == Type::Trigger ? false : p.defaultBool;
        params_.push_back(Parameter{p.name, HashName(p.name), v});
    }
    Resolve();
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.0);
}

void Animator::Resolve() {
    changed_ = true;
    graph_ = controller_->graph();
    const auto& names = graph_->parameterNames();
    slotOf_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) slotOf_[i] = IndexOf(names[i]);
    KeepStateFacts();
}

void Animator::KeepStateFacts() {
    timedOpen_ = TimedTransitionsOpen();
    speedSlot_ = kNoSpeedParameter;
    if (state_ >= 0 && state_ < graph_->stateCount())
        if (const int p = graph_->speedParameter(state_); p >= 0) speedSlot_ = slotOf_[static_cast<size_t>(p)];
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

// The line is built only for the first warning of its kind.
template <class Line>
void Animator::Warn(const std::string& key, Line line) const {
    if (warned_.insert(key).second) Log::Warning("Animator on '" + name() + "': " + line());
}

// FNV-1a: names are a few characters long, and most lookups only compare this number.
uint32_t Animator::HashName(const std::string& p) {
    uint32_t h = 2166136261u;
    for (const char c : p) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

int Animator::IndexOf(const std::string& p) const {
    const uint32_t h = HashName(p);
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].hash == h && params_[i].name == p) return static_cast<int>(i);
    return -1;
}

Animator::Value* Animator::Slot(const std::string& p, Type type) {
    const int index = IndexOf(p);
    if (index < 0) {
        if (controller_) Warn("missing " + p, [&] { return "parameter '" + p + "' does not exist"; });
        Value v;
        v.type = type;
        params_.push_back(Parameter{p, HashName(p), v});
        changed_ = true;
        // A condition may test this name: map the graph's parameters again.
        if (graph_) Resolve();
        return &params_.back().value;
    }
    Value& v = params_[static_cast<size_t>(index)].value;
    if (v.type != type && !(Boolish(type) && Boolish(v.type))) {
        Warn("type " + p, [&] { return std::string("parameter '") + p + "' is a " + TypeName(v.type) + ", not a " + TypeName(type); });
        return nullptr;
    }
    return &v;
}

const Animator::Value* Animator::Find(const std::string& p) const {
    const int index = IndexOf(p);
    return index < 0 ? nullptr : &params_[static_cast<size_t>(index)].value;
}

void Animator::SetInteger(const std::string& p, int value) {
    if (Value* v = Slot(p, Type::Int)) Write(v->i, value);
}
int Animator::GetInteger(const std::string& p) const {
    const Value* v = Find(p);
    return v && v->type == Type::Int ? v->i : 0;
}
void Animator::SetFloat(const std::string& p, float value) {
    if (Value* v = Slot(p, Type::Float)) Write(v->f, value);
}
float Animator::GetFloat(const std::string& p) const {
    const Value* v = Find(p);
    return v && v->type == Type::Float ? v->f : 0.f;
}
void Animator::SetBool(const std::string& p, bool value) {
    if (Value* v = Slot(p, Type::Bool)) Write(v->b, value);
}
bool Animator::GetBool(const std::string& p) const {
    const Value* v = Find(p);
    return v && Boolish(v->type) && v->b;
}
void Animator::SetTrigger(const std::string& p) {
    if (Value* v = Slot(p, Type::Trigger)) Write(v->b, true);
}
void Animator::ResetTrigger(const std::string& p) {
    if (Value* v = Slot(p, Type::Trigger)) Write(v->b, false);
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

// StateSpeed of the current state s through the slot its speed parameter is mapped to, instead of
// a lookup by name.
float Animator::StepSpeed(const AnimatorController::State& s) const {
    if (speedSlot_ == kNoSpeedParameter) return s.speed * 1.f;
    const Value* v = speedSlot_ < 0 ? nullptr : &params_[static_cast<size_t>(speedSlot_)].value;
    return s.speed * (v && v->type == Type::Float ? v->f : 0.f);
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
    changed_ = true;
    KeepStateFacts();
    clipTime_.Restart(atSeconds);
    ++entries_;
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const int idx = controller_ ? controller_->FindState(stateName) : -1;
    if (idx < 0) {
        Warn("play " + stateName, [&] { return "state '" + stateName + "' could not be found"; });
        return false;
    }
    if (normalizedTime < 0.f && idx == state_) return true;
    const float len = controller_->states()[static_cast<size_t>(idx)].clip.length;
    Enter(idx, std::max(0.f, normalizedTime) * len);
    return true;
}

// ---- Transitions ----------------------------------------------------------------------------

bool Animator::ConditionHolds(const AnimatorGraph::Condition& c) {
    using M = AnimatorController::ConditionMode;
    const Value* v = GraphValue(c.parameter);
    if (!v) return false;
    const float number = v->type == Type::Float ? v->f : static_cast<float>(v->i);
    switch (c.mode) {
        case M::If: return Boolish(v->type) && v->b;
        case M::IfNot: return Boolish(v->type) && !v->b;
        case M::Greater: return !Boolish(v->type) && number > c.threshold;
        case M::Less: return !Boolish(v->type) && number < c.threshold;
        case M::Equals: return v->type == Type::Int && v->i == c.intThreshold;
        case M::NotEqual: return v->type == Type::Int && v->i != c.intThreshold;
    }
    return false;
}

bool Animator::ExitTimeReached(const AnimatorGraph::Transition& t) const {
    const auto* s = current();
    if (!s) return false;
    const AnimationClip& clip = s->clip;
    // A looping clip offers an exit point below 1 once per loop, on the frame that crosses
    // it; any other exit point stays open once reached.
    if (clip.length <= 0.f) return t.exitTime <= 1.f;
    if (clip.loop && t.exitTime < 1.f) return clipTime_.LastAdvanceCrossedInLoop(clip, t.exitTime);
    return clipTime_.time() + ClipTime::kSlack >= static_cast<double>(t.exitTime) * clip.length;
}

// The graph holds only transitions that lead to a known state and have a condition or an exit
// time; the others could never fire.
bool Animator::TryTransition(const AnimatorGraph::Transition& t) {
    if (t.fromAnyState && t.to == state_ && !t.canTransitionToSelf) return false;
    const AnimatorGraph::Condition* conditions = graph_->conditions().data() + t.firstCondition;
    for (uint32_t i = 0; i < t.conditionCount; ++i)
        if (!ConditionHolds(conditions[i])) return false;
    if (t.hasExitTime && !ExitTimeReached(t)) return false;
    for (uint32_t i = 0; i < t.conditionCount; ++i)
        if (Value* v = GraphValue(conditions[i].parameter); v && v->type == Type::Trigger) v->b = false;
    Enter(t.to, 0.0);
    return true;
}

bool Animator::TryTransitionsIn(AnimatorGraph::Range range) {
    const auto& order = graph_->transitionOrder();
    const auto& transitions = graph_->transitions();
    for (uint32_t i = range.first; i < range.first + range.count; ++i)
        if (TryTransition(transitions[order[i]])) return true;
    return false;
}

// Also asked on entering a state while the graph is one built before the controller changed (the
// next step maps the new graph and asks again), so the state is checked against the graph's own.
bool Animator::TimedTransitionsOpen() const {
    if (graph_->anyState(true).count > 0) return true;
    const auto* s = current();
    return s && !s->name.empty() && state_ < graph_->stateCount() && graph_->from(state_, true).count > 0;
}

bool Animator::TryTransitions() {
    // With parameters and state as they were at the last full try, which found nothing, the
    // transitions without an exit time still say no: only the others need asking.
    const bool timedOnly = !changed_;
    changed_ = false;
    if (TryTransitionsIn(graph_->anyState(timedOnly))) return true;
    const auto* s = current();
    if (!s || s->name.empty()) return false;
    return TryTransitionsIn(graph_->from(state_, timedOnly));
}

// ---- Playback and events --------------------------------------------------------------------

void Animator::Step(double dt) {
    if (!controller_ || !isActiveAndEnabled()) return;
    if (controller_->graph() != graph_) Resolve();
    // Most animators on most frames only play on: nothing they test changed, and no transition
    // of theirs waits for an exit time, so trying the transitions would find nothing.
    if (changed_ || timedOpen_) TryTransitions();
    const auto* s = current();
    if (!s) return;
    const double delta = dt * speed * StepSpeed(*s);
    if (s->clip.events.empty()) {
        clipTime_.Advance(s->clip, delta, nullptr);
        return;
    }
    // The member buffer is borrowed for this advance; a step run from inside a handler finds it
    // empty and uses one of its own.
    std::vector<const AnimationEvent*> crossed = std::move(crossed_.list);
    crossed.clear();
    clipTime_.Advance(s->clip, delta, &crossed);
    if (!crossed.empty()) Deliver(crossed);
    crossed_.list = std::move(crossed);
}

void Animator::Deliver(const std::vector<const AnimationEvent*>& crossed) {
    // Handlers may replace the controller; the clip being read must outlive them.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const uint64_t entry = entries_;
    for (const AnimationEvent* e : crossed) {
        // A handler that switched states, disabled the animator or deactivated its object ends
        // the delivery of this clip's remaining events.
        if (entries_ != entry || !isActiveAndEnabled()) break;
        FireEvent(e->functionName);
    }
}

void Animator::FireEvent(const std::string& event) {
    if (handlers_.Deliver(event) == 0) Warn("event " + event, [&] { return "AnimationEvent '" + event + "' has no receiver"; });
    eventRaised.Raise(event);
}

}  // namespace engine
