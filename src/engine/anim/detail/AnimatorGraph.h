#pragma once
// A controller's state machine with its names resolved to indices, so an animator can run it
// every frame without comparing strings: each transition knows the index of the state it leads
// to, the transitions are listed per source state (by name, as the controller matches them), and
// every parameter that a condition tests or that scales a state's speed has a small number. The
// animator maps those numbers to its own parameter slots once, and reads the slots directly.
//
// Transitions that can never fire (to an unknown state, or with neither a condition nor an exit
// time) are left out of the lists; they would only ever be skipped. Each list also comes with
// only its transitions that wait for an exit time: while an animator's parameters and state stay
// as they were, those are the only ones whose answer can change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorGraph {
public:
    struct Condition {
        AnimatorController::ConditionMode mode = AnimatorController::ConditionMode::If;
        int parameter = -1;  // index into parameterNames()
        float threshold = 0.f;
        int intThreshold = 0;  // the threshold rounded, as integer comparisons use it
    };
    struct Transition {
        int to = -1;
        bool fromAnyState = false;
        bool canTransitionToSelf = false;
        bool hasExitTime = false;
        float exitTime = 1.f;
        uint32_t firstCondition = 0;
        uint32_t conditionCount = 0;
    };
    // A run of transition indices inside transitionOrder().
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    void Build(const AnimatorController& controller);

    const std::vector<std::string>& parameterNames() const { return parameterNames_; }
    const std::vector<Condition>& conditions() const { return conditions_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<uint32_t>& transitionOrder() const { return order_; }
    // The transitions from any state, in the order added; or only those with an exit time.
    Range anyState(bool timedOnly = false) const { return timedOnly ? anyStateTimed_ : anyState_; }
    // The transitions that start at the state, in the order added; or only those with an exit time.
    Range from(int state, bool timedOnly = false) const {
        const auto& lists = from_[static_cast<size_t>(state)];
        return timedOnly ? lists.timed : lists.all;
    }
    // The number of states the graph was built for.
    int stateCount() const { return static_cast<int>(from_.size()); }
    // The parameter scaling the state's speed, or -1.
    int speedParameter(int state) const { return speedParameter_[static_cast<size_t>(state)]; }

private:
    int NameIndex(const std::string& name);
    void AddTransition(const AnimatorController& controller, const AnimatorController::Transition& t);
    // Appends the kept transitions that pass the filter to order_, in the order added.
    template <class Filter>
    Range List(Filter keep);
    struct Lists {
        Range all, timed;
    };

    std::vector<std::string> parameterNames_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<uint32_t> order_;
    Range anyState_, anyStateTimed_;
    std::vector<Lists> from_;
    std::vector<int> speedParameter_;
};

}  // namespace engine
