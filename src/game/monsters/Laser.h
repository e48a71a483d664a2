#pragma once
// The aiming laser of the ranged enemies. The beam runs along the object's local Y axis: while
// Aim is set its local Y scale follows the distance to the player, so the beam reaches it; the
// inner beam's local Z scale (its thickness) grows while the enemy aims and is reset at each rest.
#include "engine/core/Core.h"

class Laser : public engine::Component {
public:
    // Depth (Z) thickness of a laser at rest.
    static constexpr float kRestDepth = 0.1f;

    // The inner beam.
    engine::Ref<engine::Transform> centerLaser;
    // The laser follows the player.
    bool Aim = false;

    // Adds f to the inner beam's local Z scale, keeping X and Y.
    void Scale(float f);
    // Sets the inner beam's local Z scale to 0.1, keeping X and Y.
    void Rest();

    void Update() override;
};
