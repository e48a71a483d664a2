#include "engine/physics/detail/BodyMotion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine::detail {

namespace {
constexpr float kMinMass = 1e-7f;

btVector3 LinearFactor(uint32_t c) {
    auto free = [c](RigidbodyConstraints f) { return HasConstraint(static_cast<RigidbodyConstraints>(c), f) ? 0.f : 1.f; };
    return {free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
            free(RigidbodyConstraints::FreezePositionZ)};
}

btVector3 AngularFactor(uint32_t c) {
    auto free = [c](RigidbodyConstraints f) { return HasConstraint(static_cast<RigidbodyConstraints>(c), f) ? 0.f : 1.f; };
    return {free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
            free(RigidbodyConstraints::FreezeRotationZ)};
}

// Drag d removes d * dt of the velocity each step (v *= 1 - d dt, never below zero). Bullet
// damps by v *= (1 - b)^dt, so b is chosen to give the same factor at this step length.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    const float keep = 1.f - drag * dt;
    if (keep <= 0.f) return 1.f;
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

void ApplyGravityAndDrag(BodyProxy& b, BulletWorld& w, float dt) {
    const Rigidbody& rb = *b.rb;
    Vector3 g = rb.useGravity && !b.kinematic ? w.gravity : Vector3{};
    if (!(g == b.appliedGravity)) {
        b.appliedGravity = g;
        b.body->setGravity(ToBt(g));
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingStep) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingStep = dt;
        b.body->setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
    }
}

bool SettingsChanged(const BodyProxy& b) {
    const Rigidbody& rb = *b.rb;
    return rb.isKinematic != b.kinematic || std::max(rb.mass.value(), kMinMass) != b.mass ||
           static_cast<uint32_t>(rb.constraints.value()) != b.constraints;
}

btVector3 ClampLength(btVector3 v, float max) {
    if (max <= 0.f) return v;
    const btScalar len = v.length();
    return len > max ? v * (max / len) : v;
}

void ApplyVelocities(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    auto& pend = PhysicsAccess::Pending(rb);
    btRigidBody& body = *b.body;
    btVector3 lin = body.getLinearVelocity();
    btVector3 ang = body.getAngularVelocity();
    bool touched = false;
    if (pend.velocity) lin = ToBt(PhysicsAccess::Velocity(rb)), touched = true;
    if (pend.angularVelocity) ang = ToBt(PhysicsAccess::AngularVelocity(rb)), touched = true;
    const Vector3 dv = (pend.force / b.mass + pend.acceleration) * dt + pend.deltaV;
    if (!(dv == Vector3{})) lin += ToBt(dv), touched = true;
    const Vector3 torque = pend.torque * dt + pend.torqueImpulse;
    const Vector3 dw = pend.angularAcceleration * dt + pend.deltaW;
    if (!(torque == Vector3{}) || !(dw == Vector3{})) {
        ang += body.getInvInertiaTensorWorld() * ToBt(torque) + ToBt(dw);
        touched = true;
    }
    if (touched) {
        lin *= body.getLinearFactor();
        ang = ClampLength(ang * body.getAngularFactor(), rb.maxAngularVelocity);
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
        body.activate(true);
    }
    b.preStepVelocity = FromBt(lin);
}

void ApplySleep(BodyProxy& b) {
    auto& pend = PhysicsAccess::Pending(*b.rb);
    if (pend.sleep) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(ISLAND_SLEEPING);
        PhysicsAccess::Velocity(*b.rb) = {};
        PhysicsAccess::AngularVelocity(*b.rb) = {};
        b.preStepVelocity = {};
    } else if (pend.wake) {
        b.body->activate(true);
    }
}
}  // namespace

void BodyMotion::Configure(BodyProxy& b, BulletWorld& w, float dt) {
    w.RemoveBody(b);
    // What was applied changes here, also before a query, where the settings are not taken as
    // seen: the next step's push looks at them all again.
    b.seen.valid = false;
    b.settingsSeen = false;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    ++b.kinematicChanges;
    b.mass = std::max(rb.mass.value(), kMinMass);
    b.constraints = static_cast<uint32_t>(rb.constraints.value());
    const int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0.f, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(b.mass, ToBt(b.unitInertia * b.mass));
        body.setCollisionFlags(flags);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.f);
    }
    body.setLinearFactor(LinearFactor(b.constraints));
    body.setAngularFactor(AngularFactor(b.constraints));
    body.updateInertiaTensor();
    if (!b.kinematic) {
        body.setLinearVelocity(ToBt(PhysicsAccess::Velocity(rb)) * body.getLinearFactor());
        body.setAngularVelocity(ToBt(PhysicsAccess::AngularVelocity(rb)) * body.getAngularFactor());
    }
    b.appliedGravity = {NAN, NAN, NAN};  // forces the gravity write below
    ApplyGravityAndDrag(b, w, dt);
    b.awake = true;
    w.AddBody(b);
}

namespace {
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Whether the settings are the bits the step's push last found applied, for a step as long as then.
// (A setting or a gravity that is not a number is never taken as seen: it is compared by value,
// as it always was.)
bool SettingsAsSeen(const BodyProxy& b, const BulletWorld& w, float dt) {
    // Nothing that could make them differ happened since they were seen (see settingsSeen).
    if (b.settingsSeen && dt == b.dampingStep) return true;
    const Rigidbody& rb = *b.rb;
    const BodyProxy::SettingsSeen& s = b.seen;
    const uint32_t diff = (Bits(rb.mass) ^ s.mass) | (Bits(rb.drag) ^ s.drag) | (Bits(rb.angularDrag) ^ s.angularDrag) |
                          (static_cast<uint32_t>(rb.constraints.value()) ^ s.constraints) |
                          static_cast<uint32_t>(rb.useGravity != s.useGravity) |
                          static_cast<uint32_t>(rb.isKinematic != s.isKinematic) | (Bits(w.gravity.x) ^ s.gravity[0]) |
                          (Bits(w.gravity.y) ^ s.gravity[1]) | (Bits(w.gravity.z) ^ s.gravity[2]);
    return s.valid && diff == 0 && dt == b.dampingStep;
}

void SeeSettings(BodyProxy& b, const BulletWorld& w, float dt) {
    const Rigidbody& rb = *b.rb;
    BodyProxy::SettingsSeen& s = b.seen;
    s.mass = Bits(rb.mass), s.drag = Bits(rb.drag), s.angularDrag = Bits(rb.angularDrag);
    s.constraints = static_cast<uint32_t>(rb.constraints.value());
    s.useGravity = rb.useGravity, s.isKinematic = rb.isKinematic;
    s.gravity[0] = Bits(w.gravity.x), s.gravity[1] = Bits(w.gravity.y), s.gravity[2] = Bits(w.gravity.z);
    s.valid = !std::isnan(rb.mass) && !std::isnan(rb.drag) && !std::isnan(rb.angularDrag) && !std::isnan(w.gravity.x) &&
              !std::isnan(w.gravity.y) && !std::isnan(w.gravity.z);
    b.settingsSeen = s.valid && dt == b.dampingStep;
}
}  // namespace

bool BodyMotion::Push(BodyProxy& b, BulletWorld& w, float dt, bool beforeStep) {
    Rigidbody& rb = *b.rb;
    auto& pend = PhysicsAccess::Pending(rb);
    // Settings that stand as applied need neither a new configuration nor gravity or drag. The
    // usual body: that, nothing was asked of it and its transform did not move.
    const bool asSeen = SettingsAsSeen(b, w, dt);
    if (asSeen && !pend.any && !b.moved) {
        if (beforeStep) KeepStartVelocity(b);
        return false;
    }
    Pose now;
    if (!asSeen) {
        if (SettingsChanged(b)) Configure(b, w, dt);
        else if (beforeStep) ApplyGravityAndDrag(b, w, dt);
        if (beforeStep) SeeSettings(b, w, dt);
    }
    Transform& t = *b.transform;
    if (pend.movePosition) t.SetPosition(pend.targetPosition);
    if (pend.moveRotation) t.SetRotation(pend.targetRotation);
    // A transform that did not move since the last read still holds lastPose.
    bool moved = false;
    if (b.moved) {
        b.moved = false;
        now = ShapeBuilder::PoseOf(t);
        moved = !(now == b.lastPose);
    }
    if (moved) {
        b.lastPose = now;
        b.boundsDirty = true;
        if (b.kinematic) {
            // Only the target: Bullet derives the kinematic body's velocity from the sweep.
            b.body->setWorldTransform(ToBt(now));
            ++b.kinematicChanges;
        } else {
            b.body->setCenterOfMassTransform(ToBt(now));
            b.body->activate(true);
        }
    }
    if (!b.kinematic) {
        if (pend.any) {
            ApplyVelocities(b, dt);
            ApplySleep(b);
        } else if (beforeStep) {
            b.preStepVelocity = FromBt(b.body->getLinearVelocity());  // what ApplyVelocities leaves untouched
        }
    }
    if (pend.any) pend = {};
    return moved;
}

bool BodyMotion::Settled(const BodyProxy& b, const BulletWorld& w, float dt) {
    return SettingsAsSeen(b, w, dt) && !PhysicsAccess::Pending(*b.rb).any && !b.moved;
}

void BodyMotion::Pull(BodyProxy& b) {
    if (b.kinematic) return;
    const bool active = b.body->isActive();
    if (active || b.awake) {
        Rigidbody& rb = *b.rb;
        Transform& t = *b.transform;
        const btTransform& xf = b.body->getWorldTransform();
        // The body and its colliders on its own object read nothing of this write at the next
        // sync: a placement changes neither their scale, nor their parent, nor their place on
        // the body, and the body reads it back just below. Their watcher leaves them as they
        // were, marking only the triggers riding on the body for their placement after the
        // pull. What lies below the object hears of the move as ever.
        auto* watch = static_cast<Placement*>(t.watcher());
        if (watch) watch->writer = &b;
        t.SetPosition(FromBt(xf.getOrigin()));
        t.SetRotation(FromBt(xf.getRotation()).normalized());
        if (watch) watch->writer = nullptr;
        b.lastPose = ShapeBuilder::PoseOf(t);
        b.moved = false;  // its own write, read back just now
        PhysicsAccess::Velocity(rb) = FromBt(b.body->getLinearVelocity());
        PhysicsAccess::AngularVelocity(rb) = FromBt(b.body->getAngularVelocity());
    }
    b.awake = active;
}

bool BodyMotion::Sleeping(const BodyProxy& b) { return !b.kinematic && b.body && !b.body->isActive(); }

}  // namespace engine::detail
