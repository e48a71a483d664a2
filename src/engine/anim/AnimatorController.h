#pragma once
// The state machine an Animator runs, defined by content as data: typed parameters with
// defaults, states (each playing one clip at a speed), and transitions between them.
//
//   auto c = std::make_shared<AnimatorController>("FarmMonster");
//   c->AddInt("State")
//    .AddState("Idle", {"Idle", 1.f, true})
//    .AddState("Bite", AnimationClip("Bite", 0.6f).AddEvent(0.4f, "FinishBit"))
//    .SelectByInt("State", {{0, "Idle"}, {2, "Bite"}});
//
// A transition fires when all of its conditions hold and, if it has an exit time, when the
// source state's clip has reached that point (normalised: 1 = the end). Transitions from any
// state are tried before those of the current state, each list in the order added; the first
// that fires wins, at most one per frame, and consumes the triggers its conditions test.
// Transitions are instant: the new state's clip starts at 0 on that frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
class AnimatorGraph;

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Int;
        float defaultFloat = 0.f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        ConditionMode mode = ConditionMode::If;
        std::string parameter;
        float threshold = 0.f;
        static Condition If(std::string p) { return {ConditionMode::If, std::move(p), 0.f}; }
        static Condition IfNot(std::string p) { return {ConditionMode::IfNot, std::move(p), 0.f}; }
        static Condition Greater(std::string p, float v) { return {ConditionMode::Greater, std::move(p), v}; }
        static Condition Less(std::string p, float v) { return {ConditionMode::Less, std::move(p), v}; }
        static Condition Equals(std::string p, int v) { return {ConditionMode::Equals, std::move(p), static_cast<float>(v)}; }
        static Condition NotEqual(std::string p, int v) { return {ConditionMode::NotEqual, std::move(p), static_cast<float>(v)}; }
    };

    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.f;
        // A float parameter that multiplies the speed, or empty.
        std::string speedParameter;
    };

    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.f;
        // Transitions from any state skip the state they lead to unless this is set, so a
        // condition that keeps holding does not restart the state every frame.
        bool canTransitionToSelf = false;
        bool fromAnyState() const { return from.empty(); }
    };

    explicit AnimatorController(std::string controllerName = {}) : name(std::move(controllerName)) {}
    std::string name;

    AnimatorController& AddInt(const std::string& p, int defaultValue = 0);
    AnimatorController& AddFloat(const std::string& p, float defaultValue = 0.f);
    AnimatorController& AddBool(const std::string& p, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& p);

    // The first state added is the default state until SetDefaultState names another.
    AnimatorController& AddState(const std::string& stateName, AnimationClip clip, float speed = 1.f,
                                 const std::string& speedParameter = {});
    AnimatorController& SetDefaultState(const std::string& stateName);

    AnimatorController& AddTransition(const std::string& from, const std::string& to, std::vector<Condition> conditions,
                                      bool hasExitTime = false, float exitTime = 1.f);
    // Leaves `from` when its clip reaches exitTime (and the conditions, if any, hold).
    AnimatorController& AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1.f,
                                          std::vector<Condition> conditions = {});
    AnimatorController& AddAnyStateTransition(const std::string& to, std::vector<Condition> conditions,
                                              bool canTransitionToSelf = false);
    // One transition from any state per value: the integer parameter equal to the value selects
    // the state. Adds the parameter when it is not declared yet.
    AnimatorController& SelectByInt(const std::string& p, const std::vector<std::pair<int, std::string>>& valueToState);

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(const std::string& stateName) const;
    const Parameter* FindParameter(const std::string& p) const;

    // Problems a content author must fix, one line each: transitions to unknown states or over
    // unknown parameters, conditions that do not suit their parameter's type, transitions with
    // neither a condition nor an exit time, events placed outside their clip.
    std::vector<std::string> Validate() const;

    // The state machine with its names resolved to indices, built on first use after a change.
    // Animators keep the pointer and compare it to notice that the controller was changed.
    const std::shared_ptr<const AnimatorGraph>& graph() const {
        if (!graph_) BuildGraph();
        return graph_;
    }

private:
    AnimatorController& AddParameter(Parameter p);
    void BuildGraph() const;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = -1;
    std::string defaultName_;
    mutable std::shared_ptr<const AnimatorGraph> graph_;
};

}  // namespace engine
