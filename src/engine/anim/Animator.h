#pragma once
// Plays a controller's state machine on an object and delivers the events of its clips.
//
// Game code drives it through named parameters (integers such as "State", floats such as
// "speed", bools, and triggers) and receives the clips' events by name:
//
//   animator->On("FinishBit", this, [this] { FinishBit(); });   // in Awake of a component
//   animator->SetInteger("State", 2);
//
// The animation system advances every enabled animator on an active object once per frame, after
// the timed routines, with game time (unscaled time, or the fixed step, per updateMode). On each
// advance the transitions are tried first, then the clip moves on and the events it crosses are
// delivered. A disabled animator or one on an inactive object does not move and fires nothing.
// When it becomes enabled again it starts over from the default state with default parameter
// values, unless keepAnimatorStateOnDisable is set. Parameters the controller does not declare
// are still stored (with one warning), so an animator without a controller can be driven and
// read back in tests. Negative speeds hold the clip where it is.
//
// Each frame runs on the controller's graph (names resolved to indices): conditions read the
// parameter slots they were mapped to when the controller was set, and the parameters
// themselves sit in a small table searched by a hash of the name, so game code that sets
// parameters by name every frame pays no map walk and no allocation.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/detail/AnimatorGraph.h"
#include "engine/anim/detail/ClipTime.h"
#include "engine/core/Core.h"

namespace engine {

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, AnimatePhysics, UnscaledTime };

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.f;  // multiplies every state's speed
    bool keepAnimatorStateOnDisable = false;

    std::shared_ptr<const AnimatorController> runtimeAnimatorController() const { return controller_; }
    // Assigns the controller and starts it from its default state (problems found in a
    // controller are logged once per controller).
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Parameters.
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // also reads whether a trigger is set
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return IndexOf(name) >= 0; }

    // Switches to the state now. A negative normalizedTime restarts a different state from its
    // start and leaves the current state playing on; 0..1 places the clip there.
    bool Play(const std::string& stateName, float normalizedTime = -1.f);
    bool HasState(const std::string& stateName) const;
    const std::string& currentStateName() const;
    float normalizedTime() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Back to the default state and the default parameter values; triggers cleared.
    void Rebind();
    // One step of dt seconds of animation time (what the animation system does every frame).
    void Advance(float dt) { Step(static_cast<double>(dt)); }
    void Step(double dt);

    // Event handlers, by event name, owned by a component (dropped when it is destroyed) or by
    // no one (kept as long as the animator).
    void On(std::string_view event, Component* owner, std::function<void()> fn) { handlers_.Add(event, owner, std::move(fn)); }
    void On(std::string_view event, std::function<void()> fn) { handlers_.Add(event, nullptr, std::move(fn)); }
    void Off(const Component* owner) { handlers_.Remove(owner); }
    void Off(std::string_view event, const Component* owner) { handlers_.Remove(event, owner); }
    // Delivers an event as a clip would (tests and tools). An event nobody handles is logged
    // once per name.
    void FireEvent(const std::string& event);
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Int;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Parameter {
        std::string name;
        uint32_t hash = 0;
        Value value;
    };
    static uint32_t HashName(const std::string& name);
    int IndexOf(const std::string& name) const;
    const AnimatorController::State* current() const;
    Value* Slot(const std::string& name, AnimatorControllerParameterType type);
    template <class T>
    void Write(T& field, T value) {
        if (field != value) changed_ = true;
        field = value;
    }
    const Value* Find(const std::string& name) const;
    // The slot a parameter of the graph is mapped to, or null when the animator has none.
    Value* GraphValue(int parameter) {
        const int slot = slotOf_[static_cast<size_t>(parameter)];
        return slot < 0 ? nullptr : &params_[static_cast<size_t>(slot)].value;
    }
    template <class Line>
    void Warn(const std::string& key, Line line) const;
    // Maps the graph's parameters to this animator's slots (after Rebind, a new slot, or a
    // change to the controller).
    void Resolve();
    bool ConditionHolds(const AnimatorGraph::Condition& c);
    bool TryTransitions();
    // Whether a transition that waits for an exit time can fire from the current state.
    bool TimedTransitionsOpen() const;
    bool TryTransitionsIn(AnimatorGraph::Range range);
    bool TryTransition(const AnimatorGraph::Transition& t);
    bool ExitTimeReached(const AnimatorGraph::Transition& t) const;
    void Enter(int state, double atSeconds);
    float StateSpeed() const;
    float StepSpeed(const AnimatorController::State& s) const;
    // Works out timedOpen_ and speedSlot_ for the state and graph the animator has now.
    void KeepStateFacts();
    void Deliver(const std::vector<const AnimationEvent*>& crossed);

    // What every step reads comes first, so a step touches as few cache lines as it can.
    std::shared_ptr<const AnimatorController> controller_;
    // The controller's graph the slots below were mapped for.
    std::shared_ptr<const AnimatorGraph> graph_;
    int state_ = -1;
    // A parameter, the state or the mapping changed since the transitions were last tried in
    // full; until then only those with an exit time can give a different answer.
    bool changed_ = true;
    // TimedTransitionsOpen() for the state and graph the animator has now.
    bool timedOpen_ = false;
    // The slot of the current state's speed parameter (an index into params_, -1 when the
    // animator has no such parameter), or kNoSpeedParameter when the state has none.
    static constexpr int kNoSpeedParameter = -2;
    int speedSlot_ = kNoSpeedParameter;
    ClipTime clipTime_;
    // Controller parameters first (in the controller's order), then any set without being declared.
    std::vector<Parameter> params_;
    // Per parameter of graph_: index into params_, or -1.
    std::vector<int> slotOf_;
    // Reused for the events an advance crosses, so a frame allocates nothing.
    // The events one step crossed, kept from step to step; made with room for a step's usual few
    // so the first events a fresh animator delivers take no allocation.
    struct CrossedList {
        CrossedList() { list.reserve(8); }
        CrossedList(const CrossedList&) : CrossedList() {}  // a copy starts a list of its own
        CrossedList& operator=(const CrossedList&) { return *this; }
        std::vector<const AnimationEvent*> list;
    };
    CrossedList crossed_;
    // Counts state entries, so event delivery can notice a handler that switched states.
    uint64_t entries_ = 0;
    bool wasEnabled_ = false;
    AnimationEventHandlers handlers_;
    mutable std::set<std::string> warned_;

public:
    // Raised with the name of every event the animator delivers, after its handlers. Kept behind
    // what every step reads, so a step touches as few cache lines as it can.
    Event<const std::string&> eventRaised;
};

}  // namespace engine
