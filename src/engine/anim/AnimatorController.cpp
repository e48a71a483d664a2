/*
 * Collects a state machine's parameters, states and transitions by name through chained calls,
 * which may refer to states not added yet, since names are resolved later rather than refused on
 * entry. Calls that change parameters, states or transitions drop the cached graph_, and
 * BuildGraph makes a new one when graph() is next asked for. Validate reads the same data and only
 * reports what does not fit together, so a controller with problems still builds a graph.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/detail/AnimatorGraph.h"

namespace engine {

// Fills a new object instead of rebuilding the old one: animators compare the pointer to notice a
// change, and one still holding the previous graph keeps it intact.
void AnimatorController::BuildGraph() const {
    auto g = std::make_shared<AnimatorGraph>();
    g->Build(*this);
    graph_ = std::move(g);
}

AnimatorController& AnimatorController::AddParameter(Parameter p) {
    graph_.reset();
    for (auto& existing : parameters_)
        if (existing.name == p.name) {
            // A name declared twice keeps its place in the list but takes the new type and
            // default, so names stay unique: AddInt("State", 1) and then AddFloat("State", 2)
            // leave one float parameter.
            existing = std::move(p);
            return *this;
        }
    parameters_.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(const std::string& p, int v) {
    Parameter par{p, AnimatorControllerParameterType::Int};
    par.defaultInt = v;
    return AddParameter(std::move(par));
}

AnimatorController& AnimatorController::AddFloat(const std::string& p, float v) {
    Parameter par{p, AnimatorControllerParameterType::Float};
    par.defaultFloat = v;
    return AddParameter(std::move(par));
}

AnimatorController& AnimatorController::AddBool(const std::string& p, bool v) {
    Parameter par{p, AnimatorControllerParameterType::Bool};
    par.defaultBool = v;
    return AddParameter(std::move(par));
}

AnimatorController& AnimatorController::AddTrigger(const std::string& p) {
    return AddParameter(Parameter{p, AnimatorControllerParameterType::Trigger});
}

AnimatorController& AnimatorController::AddState(const std::string& stateName, AnimationClip clip, float speed,
                                                 const std::string& speedParameter) {
    graph_.reset();
    if (clip.name.empty()) clip.name = stateName;
    states_.push_back(State{stateName, std::move(clip), speed, speedParameter});
    // Looked up again on each addition, because a default may be named before its state exists:
    // after SetDefaultState("Bite"), adding "Idle" gives -1 and adding "Bite" then gives 1.
    defaultState_ = FindState(defaultName_.empty() ? states_.front().name : defaultName_);
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(const std::string& stateName) {
    // The name is kept so that a later AddState can resolve it. graph_ stays valid, as
    // AnimatorGraph::Build reads no default state.
    defaultName_ = stateName;
    defaultState_ = FindState(stateName);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                      std::vector<Condition> conditions, bool hasExitTime,
                                                      float exitTime) {
    graph_.reset();
    Transition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = hasExitTime;
    t.exitTime = exitTime;
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::AddExitTransition(const std::string& from, const std::string& to,
                                                          float exitTime, std::vector<Condition> conditions) {
    return AddTransition(from, to, std::move(conditions), true, exitTime);
}

AnimatorController& AnimatorController::AddAnyStateTransition(const std::string& to, std::vector<Condition> conditions,
                                                              bool canTransitionToSelf) {
    graph_.reset();
    Transition t;
    // With from left empty the transition starts from any state, and with hasExitTime left false
    // it needs at least one condition, or AnimatorGraph drops it.
    t.to = to;
    t.conditions = std::move(conditions);
    t.canTransitionToSelf = canTransitionToSelf;
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorController& AnimatorController::SelectByInt(const std::string& p,
                                                    const std::vector<std::pair<int, std::string>>& valueToState) {
    // A parameter already declared keeps its type and default; a new one starts at 0.
    if (!FindParameter(p)) AddInt(p);
    // With {0, "Idle"} and {2, "Bite"}, a value of 2 meets only the second condition and 1 meets
    // neither, so these transitions then leave the current state alone.
    for (const auto& [value, state] : valueToState) AddAnyStateTransition(state, {Condition::Equals(p, value)});
    return *this;
}

// The first match wins, so a second state added under the same name cannot be found by name.
int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into parameters_, so declaring another parameter may leave it dangling when
// the vector grows.
const AnimatorController::Parameter* AnimatorController::FindParameter(const std::string& p) const {
    for (const auto& par : parameters_)
        if (par.name == p) return &par;
    return nullptr;
}

namespace {
bool ConditionSuits(AnimatorController::ConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorController::ConditionMode;
    using T = AnimatorControllerParameterType;
    switch (type) {
        case T::Bool:
        case T::Trigger: return mode == M::If || mode == M::IfNot;
        case T::Float: return mode == M::Greater || mode == M::Less;
        case T::Int: return mode != M::If && mode != M::IfNot;
    }
    return false;
}
}  // namespace

std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> out;
    const std::string who = "Animator controller '" + name + "': ";
    if (!defaultName_.empty() && FindState(defaultName_) < 0) out.push_back(who + "default state '" + defaultName_ + "' does not exist");
    for (const auto& s : states_) {
        // Both ends count as inside: in a clip of 0.6 seconds an event at 0.6 passes and one at
        // 0.7 is reported.
        for (const auto& e : s.clip.events)
            if (e.time < 0.f || e.time > s.clip.length)
                out.push_back(who + "event '" + e.functionName + "' of state '" + s.name + "' lies outside its clip");
        if (!s.speedParameter.empty()) {
            const Parameter* p = FindParameter(s.speedParameter);
            if (!p || p->type != AnimatorControllerParameterType::Float)
                out.push_back(who + "speed parameter '" + s.speedParameter + "' of state '" + s.name + "' is not a float parameter");
        }
    }
    for (const auto& t : transitions_) {
        const std::string where = "transition " + (t.fromAnyState() ? std::string("from any state") : "'" + t.from + "'") +
                                  " to '" + t.to + "'";
        if (!t.fromAnyState() && FindState(t.from) < 0) out.push_back(who + where + " starts at an unknown state");
        if (FindState(t.to) < 0) out.push_back(who + where + " leads to an unknown state");
        // The same test by which AnimatorGraph::AddTransition leaves a transition out; keep the
        // two in step.
        if (t.conditions.empty() && !t.hasExitTime) out.push_back(who + where + " has neither a condition nor an exit time");
        for (const auto& c : t.conditions) {
            const Parameter* p = FindParameter(c.parameter);
            if (!p) out.push_back(who + where + " tests the unknown parameter '" + c.parameter + "'");
            else if (!ConditionSuits(c.mode, p->type))
                out.push_back(who + where + " tests '" + c.parameter + "' in a way its type does not allow");
        }
    }
    return out;
}

}  // namespace engine
