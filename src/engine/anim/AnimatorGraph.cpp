/*
 * Turns a controller's named states, transitions and parameters into flat arrays linked by index.
 * Build first copies the usable transitions with their conditions, then lists them per starting
 * point as ranges of order_, which hold transition indices in the order added. It clears
 * everything first, so one graph can be built again.
 */
#include "engine/anim/detail/AnimatorGraph.h"

#include <cmath>

namespace engine {

// Numbers names by first use, not by the controller's parameter order, so an undeclared name gets
// an index too.
int AnimatorGraph::NameIndex(const std::string& name) {
    for (size_t i = 0; i < parameterNames_.size(); ++i)
        if (parameterNames_[i] == name) return static_cast<int>(i);
    parameterNames_.push_back(name);
    return static_cast<int>(parameterNames_.size() - 1);
}

void AnimatorGraph::AddTransition(const AnimatorController& controller, const AnimatorController::Transition& t) {
    const int to = controller.FindState(t.to);
    if (to < 0 || (t.conditions.empty() && !t.hasExitTime)) return;
    Transition out;
    out.to = to;
    out.fromAnyState = t.fromAnyState();
    out.canTransitionToSelf = t.canTransitionToSelf;
    out.hasExitTime = t.hasExitTime;
    out.exitTime = t.exitTime;
    // Taken before the conditions are appended, so that it points at the first of them.
    out.firstCondition = static_cast<uint32_t>(conditions_.size());
    out.conditionCount = static_cast<uint32_t>(t.conditions.size());
    for (const auto& c : t.conditions)
        conditions_.push_back(Condition{c.mode, NameIndex(c.parameter), c.threshold, static_cast<int>(std::lround(c.threshold))});
    transitions_.push_back(out);
}

template <class Filter>
AnimatorGraph::Range AnimatorGraph::List(Filter keep) {
    Range r{static_cast<uint32_t>(order_.size()), 0};
    for (size_t i = 0; i < transitions_.size(); ++i)
        if (keep(i)) order_.push_back(static_cast<uint32_t>(i));
    // Ranges are offsets, not pointers, so order_ may grow while later lists are added.
    r.count = static_cast<uint32_t>(order_.size()) - r.first;
    return r;
}

void AnimatorGraph::Build(const AnimatorController& controller) {
    parameterNames_.clear();
    conditions_.clear();
    transitions_.clear();
    order_.clear();
    from_.clear();
    speedParameter_.clear();

    // Parallel to transitions_: the source state's name of each kept transition.
    std::vector<const std::string*> sources;
    for (const auto& t : controller.transitions()) {
        const size_t before = transitions_.size();
        AddTransition(controller, t);
        // A dropped transition adds no source; otherwise sources[i] would name the wrong state for
        // those after it.
        if (transitions_.size() != before) sources.push_back(&t.from);
    }

    anyState_ = List([&](size_t i) { return transitions_[i].fromAnyState; });
    anyStateTimed_ = List([&](size_t i) { return transitions_[i].fromAnyState && transitions_[i].hasExitTime; });
    // By name, as the animator matches a transition's source against its state's name.
    for (const auto& state : controller.states()) {
        const auto starts = [&](size_t i) { return !transitions_[i].fromAnyState && *sources[i] == state.name; };
        Lists lists;
        lists.all = List(starts);
        lists.timed = List([&](size_t i) { return starts(i) && transitions_[i].hasExitTime; });
        from_.push_back(lists);
        // -1 means no speed parameter. Both arrays gain one entry per state, so they share the
        // controller's state indices.
        speedParameter_.push_back(state.speedParameter.empty() ? -1 : NameIndex(state.speedParameter));
    }
}

}  // namespace engine
