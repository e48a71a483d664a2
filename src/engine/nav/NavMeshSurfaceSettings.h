#pragma once
// What the navigation mesh is baked from and for which agent. Content sets it on the
// NavigationWorld before a level loads (or calls Rebake after changing it).
#include <cstdint>

#include "engine/core/Layers.h"

namespace engine {

struct NavMeshSurfaceSettings {
    // Static, non-trigger box colliders on these layers carry agents on their upward faces. Static
    // means neither the collider's object nor an ancestor has a Rigidbody or a NavMeshAgent.
    uint32_t walkableLayers = LayerMask::Everything;
    // Static, non-trigger colliders on these layers (and not walkable) block agents and are never
    // walked on, however low they are. Spheres and capsules block by their enclosing box.
    uint32_t obstacleLayers = LayerMask::Everything;

    // The agent the mesh is shaped for: it keeps agentRadius away from walls and obstacles, needs
    // agentHeight of clearance, steps up at most agentClimb and walks slopes up to agentSlope degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float agentSlope = 45.f;

    // Voxel size of the bake: smaller cells follow obstacles more closely and bake slower.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // Walkable islands smaller than this many square units are dropped (tops of crates and the like).
    float minRegionArea = 2.f;

    // Bake when a scene finishes loading (and again when one is unloaded).
    bool bakeOnSceneLoad = true;
};

}  // namespace engine
