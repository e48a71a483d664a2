#pragma once
// Internal to the physics module: the one door to the private state our components keep for
// the physics world (their proxies, a body's pending changes and velocity mirrors).
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

struct PhysicsAccess {
    static ColliderProxy*& Proxy(Collider& c) { return c.proxy_; }
    static ColliderProxy* Proxy(const Collider& c) { return c.proxy_; }
    static uint64_t& Id(Collider& c) { return c.physicsId_; }
    static BodyProxy*& Proxy(Rigidbody& r) { return r.proxy_; }
    static BodyProxy* Proxy(const Rigidbody& r) { return r.proxy_; }
    static uint64_t& Id(Rigidbody& r) { return r.physicsId_; }
    static auto& Pending(Rigidbody& r) { return r.pending_; }
    static Vector3& Velocity(Rigidbody& r) { return r.velocity_; }
    static Vector3& AngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
};

}  // namespace engine::detail
