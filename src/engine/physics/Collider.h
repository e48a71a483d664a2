#pragma once
// Colliders: the shapes physics knows an object by. A collider with isTrigger reports enter, stay
// and exit instead of pushing bodies apart. A collider without a Rigidbody on its object or an
// ancestor is static. Disabling a collider ends its contacts (exit callbacks); enabling it again
// makes bodies already inside enter again.
//
// This header is the contract other modules (navigation, the game) code against.
//
// The settings (`isTrigger`, `center`, the sizes, and the object's layer) tell the physics world
// when a write changes them, and a change of the object's placement or scale is heard from its
// transform: whatever changes at any time takes effect at the next step, or the next query if
// one comes first. Parts of a setting are written through Edit() (see Setting).
#include <cstdint>

#include "engine/core/Core.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
struct PhysicsAccess;
}

class Collider : public Component {
public:
    Setting<bool, Collider> isTrigger{this, false};
    Setting<Vector3, Collider> center{this, {}};  // in the object's local space

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds.
    struct Bounds {
        Vector3 min, max;
        Vector3 center() const { return (min + max) * 0.5f; }
        Vector3 size() const { return max - min; }
    };
    virtual Bounds bounds() const = 0;
    // The nearest point of the collider to a world point (the point itself when inside).
    virtual Vector3 ClosestPoint(Vector3 worldPoint) const = 0;

    // Registration with the physics world follows the component's enabled state and its
    // object's activity.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    template <class, class>
    friend class Setting;
    void SettingWritten();
    detail::ColliderProxy* proxy_ = nullptr;
    uint64_t physicsId_ = 0;  // stable order of this collider in event delivery
};

class BoxCollider final : public Collider {
public:
    Setting<Vector3, Collider> size{this, {1, 1, 1}};  // local size, scaled by the object's scale
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 worldPoint) const override;
};

class SphereCollider final : public Collider {
public:
    Setting<float, Collider> radius{this, 0.5f};
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 worldPoint) const override;
};

class CapsuleCollider final : public Collider {
public:
    Setting<float, Collider> radius{this, 0.5f};
    Setting<float, Collider> height{this, 2.f};
    Setting<int, Collider> direction{this, 1};  // 0 = x, 1 = y, 2 = z axis
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 worldPoint) const override;
};

// What OnCollisionEnter receives.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    GameObject* gameObject = nullptr; // its object
    Rigidbody* rigidbody = nullptr;   // its body, if any
    Vector3 point{};                  // first contact point
    Vector3 normal{};
    Vector3 relativeVelocity{};
};

}  // namespace engine
