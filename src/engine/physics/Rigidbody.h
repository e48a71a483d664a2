#pragma once
// A body that moves its object under physics. The colliders on its object and on the children
// that have no body of their own move with it. A kinematic body is moved by code (its Transform,
// or MovePosition/MoveRotation) and pushes dynamic bodies aside without being pushed itself.
//
// The settings tell the physics world when a write changes them, so writing the same value every
// frame (the kinematic flag, for example) costs nothing. (`maxAngularVelocity` is read only when
// a velocity or a force is applied, so it is a plain field.) Velocity writes and forces take effect
// at the next step: velocity() reads back what was written until then. Angular values are in
// radians per second; forces follow the usual units (mass in kg, force in N).
#include <cstdint>

#include "engine/core/Core.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
struct PhysicsAccess;
}

enum class ForceMode {
    Force,           // continuous: velocity change force / mass * step time
    Acceleration,    // continuous, ignoring mass: acceleration * step time
    Impulse,         // instant: impulse / mass
    VelocityChange,  // instant, ignoring mass
};

// Axes a body may not move along or turn about; the bit values are the usual editor's.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

class Rigidbody final : public Component {
public:
    Setting<float, Rigidbody> mass{this, 1.f};
    Setting<float, Rigidbody> drag{this, 0.f};           // linear damping per second
    Setting<float, Rigidbody> angularDrag{this, 0.05f};  // angular damping per second
    float maxAngularVelocity = 7.f;
    Setting<bool, Rigidbody> useGravity{this, true};
    Setting<bool, Rigidbody> isKinematic{this, false};
    Setting<RigidbodyConstraints, Rigidbody> constraints{this, RigidbodyConstraints::None};

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w);

    // The body's placement is its object's: setting it moves the object at once (a teleport).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // The body turns about its object's origin.
    Vector3 worldCenterOfMass() const { return position(); }

    // Moves the body to the placement at the next step; a kinematic body sweeps there, so it
    // pushes what lies in its way.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from the explosion, falling off linearly to nothing at `explosionRadius`
    // (radius 0: no fall-off). For the direction only, the explosion sits `upwardsModifier`
    // below its position, which lifts what it throws.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or velocity is
    // applied, or WakeUp is called.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::PhysicsAccess;
    template <class, class>
    friend class Setting;
    void SettingWritten();
    // Tells the world the body has something pending.
    void Asked();
    // Pending changes the next step applies. `any` is set by every write, so a body nothing was
    // asked of is passed over without reading the rest.
    struct Pending {
        bool any = false;
        Vector3 force{}, acceleration{}, deltaV{};
        Vector3 torque{}, torqueImpulse{}, angularAcceleration{}, deltaW{};
        bool velocity = false, angularVelocity = false;
        bool movePosition = false, moveRotation = false;
        Vector3 targetPosition{};
        Quaternion targetRotation{};
        bool sleep = false, wake = false;
    };

    Vector3 velocity_{}, angularVelocity_{};
    Pending pending_;
    detail::BodyProxy* proxy_ = nullptr;
    uint64_t physicsId_ = 0;
};

}  // namespace engine
