/*
 * Names the game's layers, switches off collisions between layer pairs, and supplies the masks
 * that tell walkable ground from obstacles.
 */
#include "content/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

using engine::LayerMask;
using engine::Physics;

void GameLayers::Define() {
    LayerMask::Define(kGround, "Ground");
    LayerMask::Define(kDeadEnemy, "DeadEnemy");
    LayerMask::Define(kPickup, "Pickup");
    LayerMask::Define(kNavBlock, "NavBlock");
}

void GameLayers::ApplyCollisionMatrix() {
    // Fallen enemies and pickups lie on the ground only; navigation blockers touch nothing.
    for (int layer = 0; layer < 32; ++layer) {
        // The loop also meets kDeadEnemy and kPickup themselves, so pickups ignore one another
        // too.
        if (layer != kGround) {
            Physics::IgnoreLayerCollision(kDeadEnemy, layer, true);
            Physics::IgnoreLayerCollision(kPickup, layer, true);
        }
        // Outside the test, so blockers ignore the ground as well.
        Physics::IgnoreLayerCollision(kNavBlock, layer, true);
    }
}

uint32_t GameLayers::WalkableMask() { return LayerMask::Bit(kGround); }

// Blockers still count here, although they collide with nothing.
uint32_t GameLayers::ObstacleMask() { return LayerMask::Bit(kDefault) | LayerMask::Bit(kNavBlock); }
