#pragma once
// A ranged enemy's projectile: launched toward a point with a force, it hurts the monster body
// once on contact and removes itself; it also removes itself on the ground, and 3 s after any
// contact. A bullet that touches nothing stays.
#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
class Collider;
}  // namespace engine

class EnemyBullet : public engine::Component {
public:
    // Seconds from a contact to the removal of a bullet that hit neither the body nor the ground.
    static constexpr float kLingerSeconds = 3.f;

    engine::Ref<engine::Rigidbody> rb;
    // Force of the launch.
    float speed = 0.f;
    // Damage carried (set by the shooter).
    float Damag = 0.f;

    // Turns the bullet to face t and pushes it along its forward direction with `speed`.
    void Shoot(engine::Transform* t);

    // The bullet has already hurt the player.
    bool damag = false;

    void OnTriggerEnter(engine::Collider* other) override;
};
