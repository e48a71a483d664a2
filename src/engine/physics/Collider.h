#pragma once
// Colliders: the shapes physics knows an object by. A collider with isTrigger reports enter, stay
// and exit instead of pushing bodies apart. A collider without a Rigidbody on its object or an
// ancestor is static. Disabling a collider ends its contacts (exit callbacks); enabling it again
// makes bodies already inside enter again.
//
// This header is the contract other modules (navigation, the game) code against.
//
// Every field is read by the physics world at the start of each fixed step (and before each
// query), so changing `isTrigger`, `center`, a size, the object's layer or its scale at any time
// takes effect at the next step.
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
    bool isTrigger = false;
    Vector3 center{};  // in the object's local space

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
    detail::ColliderProxy* proxy_ = nullptr;
    uint64_t physicsId_ = 0;  // stable order of this collider in event delivery
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};  // local size, scaled by the object's scale
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 worldPoint) const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 worldPoint) const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z axis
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
