/*
 * Answers geometric questions about box, sphere and capsule colliders and ties each collider to
 * the physics world. Bounds and nearest points are worked out on every call from the transform's
 * present placement and scale, without asking the physics world, so they need no sync first.
 * Enabling adds the collider to the world and disabling removes it, while a written setting only
 * leaves a notice on the proxy.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Proxies.h"
#include "engine/physics/detail/ShapeMath.h"

namespace engine {

namespace {
using detail::AxisVector;

// World-aligned half size of a box with these local half extents under this rotation.
Vector3 RotatedHalf(Quaternion q, Vector3 h) {
    // Absolute values add up each axis's reach whatever its sign: half extents of 1 turned 45
    // degrees about z reach about 1.41 along x and y.
    Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    return {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
            std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
            std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
}

Vector3 ClosestOnSphere(Vector3 c, float r, Vector3 p) {
    Vector3 d = p - c;
    float m = d.magnitude();
    // With a radius of zero or more, a point at the centre leaves here, so the division below
    // never meets a zero distance.
    if (m <= r) return p;
    return c + d * (r / m);
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Coinciding ends would make the division below 0/0.
    if (len2 <= 0.f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

struct CapsuleWorld {
    Vector3 a, b;
    float radius;
};

CapsuleWorld CapsuleInWorld(const CapsuleCollider& c) {
    const Transform* t = c.transform();
    auto dims = detail::CapsuleDimensions(c.radius, c.height, c.direction, t->lossyScale());
    Vector3 mid = t->TransformPoint(c.center);
    // The axis is only rotated, because the scale is already in the dimensions.
    Vector3 axis = t->rotation() * AxisVector(dims.axis);
    return {mid - axis * dims.halfSegment, mid + axis * dims.halfSegment, dims.radius};
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object, and a disabled body does not end it: an
    // enabled one further up is still found.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

// The world looks at the collider at its next sync.
void Collider::SettingWritten() {
    if (proxy_) proxy_->Notice();
}

void Collider::OnEnable() { Engine::Current().system<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (!proxy_) return;
    // The lookup may yield no world, and then there is nothing to leave.
    if (auto* world = Engine::Current().findSystem<PhysicsWorld>()) world->Remove(*this);
}

Collider::Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    Vector3 c = t->TransformPoint(center);
    Vector3 h = RotatedHalf(t->rotation(), detail::BoxHalfExtents(size, t->lossyScale()));
    return {c - h, c + h};
}

Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 c = t->TransformPoint(center);
    Vector3 h = detail::BoxHalfExtents(size, t->lossyScale());
    // Undoes rotation and position only; the scale is already in the half extents.
    Vector3 local = q.inverse() * (p - c);
    Vector3 clamped{Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y), Mathf::Clamp(local.z, -h.z, h.z)};
    // An inside point is returned untouched, sparing it the rounding of the trip back.
    if (clamped == local) return p;
    return c + q * clamped;
}

Collider::Bounds SphereCollider::bounds() const {
    const Transform* t = transform();
    Vector3 c = t->TransformPoint(center);
    float r = detail::SphereRadius(radius, t->lossyScale());
    return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
    const Transform* t = transform();
    return ClosestOnSphere(t->TransformPoint(center), detail::SphereRadius(radius, t->lossyScale()), p);
}

Collider::Bounds CapsuleCollider::bounds() const {
    CapsuleWorld w = CapsuleInWorld(*this);
    Vector3 r{w.radius, w.radius, w.radius};
    Vector3 lo{std::min(w.a.x, w.b.x), std::min(w.a.y, w.b.y), std::min(w.a.z, w.b.z)};
    Vector3 hi{std::max(w.a.x, w.b.x), std::max(w.a.y, w.b.y), std::max(w.a.z, w.b.z)};
    return {lo - r, hi + r};
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 p) const {
    CapsuleWorld w = CapsuleInWorld(*this);
    // A capsule is every point within the radius of its segment, so a sphere around the nearest
    // segment point gives the answer.
    return ClosestOnSphere(ClosestOnSegment(w.a, w.b, p), w.radius, p);
}

}  // namespace engine
