#pragma once
// Base class of everything attached to a GameObject. The engine calls the lifecycle hooks:
// Awake and OnEnable when the object becomes active for the first time (after the whole scene or
// template it belongs to has been built), Start once before the first Update, Update, FixedUpdate
// and LateUpdate while active and enabled, OnDisable and OnDestroy on the way out, and the physics
// callbacks from the fixed step.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/FrameProfile.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    // The object's transform, kept beside the object pointer: it is asked for on almost every
    // line of game code, and an object keeps its transform for its whole life.
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return active_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls scheduled by name after a delay of game time; they survive deactivation (not
    // destruction) of the owner, and CancelInvoke removes them.
    // The name is copied; a literal passes without a temporary string.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Whether the component's class overrides the physics callback (the base ones do nothing, so
    // the physics world passes a component by for a callback it does not have).
    enum PhysicsHook : std::uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kCollisionEnter = 8 };
    bool hasPhysicsHook(PhysicsHook h) const { return (physicsHooks_ & h) != 0; }

    // The kind of work its hooks are booked to when the frame is profiled: the engine's own
    // components are the engine's, every other component is game code.
    Work profiledAs() const { return engineCode_ ? Work::Engine : Work::Game; }

    // Text form of the component: the name of its object.
    virtual std::string ToString() const { return name(); }

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    template <class T>
    void DetectHooks() {
        typeKey_ = detail::TypeKey<T>();
        engineCode_ = std::strncmp(typeid(T).name(), "N6engine", 8) == 0;
        hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        physicsHooks_ = static_cast<std::uint8_t>(
            (std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)> ? 0 : kTriggerEnter) |
            (std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)> ? 0 : kTriggerStay) |
            (std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)> ? 0 : kTriggerExit) |
            (std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ? 0
                                                                                                  : kCollisionEnter));
    }
    // Runs OnEnable or OnDisable when the component's effective state changes.
    void RefreshActive();
    void EnterActive();
    void LeaveActive();

    GameObject* go_ = nullptr;
    Transform* transform_ = nullptr;  // go_'s transform
    const void* typeKey_ = nullptr;  // the class it was created as
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;  // OnEnable has run and OnDisable has not
    bool destroying_ = false;
    bool isTransform_ = false;
    bool hasUpdate_ = false, hasFixedUpdate_ = false, hasLateUpdate_ = false;
    bool startQueued_ = false;
    bool engineCode_ = false;
    std::uint8_t physicsHooks_ = 0;
    int updateIdx_ = -1, fixedIdx_ = -1, lateIdx_ = -1;
    int routineCount_ = 0;
};

}  // namespace engine
