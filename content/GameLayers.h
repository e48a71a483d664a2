#pragma once
// The game's physics layers, defined in one place before any level is built, and the collision
// matrix a level applies to its physics world.
//
// "Ground" carries walkable floors (the player's ground ray and the navigation bake look for it),
// "DeadEnemy" holds fallen enemies (they rest on the ground but no longer block the player),
// "Pickup" holds thrown parts and coins (they bounce on the ground and pass through characters),
// "NavBlock" holds invisible walls that only the navigation bake sees (they keep farm monsters in
// their zone after a gate has gone, without stopping the player).
#include <cstdint>

class GameLayers {
public:
    static constexpr int kGround = 8;
    static constexpr int kDeadEnemy = 9;
    static constexpr int kPickup = 10;
    static constexpr int kNavBlock = 11;
    static constexpr int kDefault = 0;

    // Names the layers (idempotent; the names are shared by every engine of the process).
    static void Define();
    // The collision matrix of the running engine's physics world.
    static void ApplyCollisionMatrix();
    // Layers the navigation mesh is walked on, and layers that block agents.
    static uint32_t WalkableMask();
    static uint32_t ObstacleMask();
};
