/*
 * Records what code asks of a body, and leaves the physics world to carry it out. Velocity writes,
 * forces, moves and sleep requests collect in pending_, and Asked marks that something waits there
 * and notifies the proxy if there is one. Changed settings go through SettingWritten instead,
 * while position and rotation go straight to the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Proxies.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;
}  // namespace

// The world looks at the body at its next sync.
void Rigidbody::SettingWritten() {
    if (!proxy_) return;
    proxy_->settingsSeen = false;
    proxy_->Notice();
}

void Rigidbody::Asked() {
    // Set even without a proxy, so a request made before the body has one is still recorded.
    pending_.any = true;
    if (proxy_) proxy_->Notice();
}

void Rigidbody::OnEnable() { Engine::Current().system<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    // No proxy means there is nothing to take out of the world; the lookup below can also come
    // back null.
    if (!proxy_) return;
    if (auto* world = Engine::Current().findSystem<PhysicsWorld>()) world->Remove(*this);
}

void Rigidbody::SetVelocity(Vector3 v) {
    // The mirror changes at once so velocity() returns the new value, while the flag marks it as
    // written by code.
    velocity_ = v;
    Asked();
    pending_.velocity = true;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    Asked();
    pending_.angularVelocity = true;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(Vector3 p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(Quaternion q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(Vector3 p) {
    Asked();
    pending_.movePosition = true;
    pending_.targetPosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    Asked();
    pending_.moveRotation = true;
    pending_.targetRotation = q;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    Asked();
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.acceleration += force; break;
        // Divided here, with the mass at the time of the call: an impulse of 10 on mass 2 adds 5
        // to deltaV. The floor prevents division by zero.
        case ForceMode::Impulse: pending_.deltaV += force / std::max(mass.value(), kMinMass); break;
        case ForceMode::VelocityChange: pending_.deltaV += force; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Asked();
    switch (mode) {
        case ForceMode::Force: pending_.torque += torque; break;
        case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
        // Unlike a linear impulse, this is summed as given, without dividing by any inertia here.
        case ForceMode::Impulse: pending_.torqueImpulse += torque; break;
        case ForceMode::VelocityChange: pending_.deltaW += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm runs from the centre to the point: an arm of (1,0,0) and a force of (0,1,0)
    // give a torque of (0,0,1).
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 centre = worldCenterOfMass();
    const float distance = Vector3::Distance(centre, explosionPosition);
    // Leaves before AddForce, so a body out of range gets nothing pending.
    if (explosionRadius > 0.f && distance > explosionRadius) return;
    // At distance 4 with radius 10 the factor is 0.6. It uses the true explosion position, not the
    // lowered one.
    const float falloff = explosionRadius > 0.f ? 1.f - distance / explosionRadius : 1.f;
    Vector3 dir = (centre - (explosionPosition - Vector3::up() * upwardsModifier)).normalized();
    // A centre exactly on the lowered point has no direction, so the push goes up.
    if (dir == Vector3{}) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    Asked();
    pending_.sleep = true;
    // Sleep and WakeUp clear each other's flag, so the last call wins.
    pending_.wake = false;
}

void Rigidbody::WakeUp() {
    Asked();
    pending_.wake = true;
    pending_.sleep = false;
}

bool Rigidbody::IsSleeping() const {
    // A requested sleep counts at once, before the world has applied it.
    if (pending_.sleep) return true;
    auto* world = Engine::Current().findSystem<PhysicsWorld>();
    return world && world->IsSleeping(*this);
}

}  // namespace engine
