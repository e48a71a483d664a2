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
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/ClipTime.h"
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
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }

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
    void On(const std::string& event, Component* owner, std::function<void()> fn) { handlers_.Add(event, owner, std::move(fn)); }
    void On(const std::string& event, std::function<void()> fn) { handlers_.Add(event, nullptr, std::move(fn)); }
    void Off(const Component* owner) { handlers_.Remove(owner); }
    void Off(const std::string& event, const Component* owner) { handlers_.Remove(event, owner); }
    // Delivers an event as a clip would (tests and tools). An event nobody handles is logged
    // once per name.
    void FireEvent(const std::string& event);
    // Raised with the name of every event the animator delivers, after its handlers.
    Event<const std::string&> eventRaised;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Int;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    const AnimatorController::State* current() const;
    Value* Slot(const std::string& name, AnimatorControllerParameterType type);
    const Value* Find(const std::string& name) const;
    void Warn(const std::string& key, const std::string& line) const;
    bool ConditionHolds(const AnimatorController::Condition& c) const;
    bool TryTransitions();
    bool TryTransition(const AnimatorController::Transition& t);
    void Enter(int state, double atSeconds);
    float StateSpeed() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Value> params_;
    int state_ = -1;
    ClipTime clipTime_;
    // Counts state entries, so event delivery can notice a handler that switched states.
    uint64_t entries_ = 0;
    bool wasEnabled_ = false;
    AnimationEventHandlers handlers_;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
