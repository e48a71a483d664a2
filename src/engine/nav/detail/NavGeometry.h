#pragma once
// Internal: the collider geometry a bake rasterizes, gathered from the loaded scenes. Walkable
// boxes give triangles (their upward faces become walkable) and their walkable faces, kept to put
// agents at the exact height of what they stand on; obstacles give triangles that never carry
// agents.
#include <array>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshSurfaceSettings.h"

namespace engine {

class Collider;

// A convex quad facing up, in world space.
struct WalkableFace {
    std::array<Vector3, 4> corners;
    Vector3 normal;  // unit, normal.y > 0
    Vector3 min, max;
};

class NavGeometry {
public:
    std::vector<float> verts;        // x, y, z per vertex
    std::vector<int> walkableTris;   // vertex index triples of walkable colliders
    std::vector<int> obstacleTris;   // vertex index triples of obstacles
    std::vector<WalkableFace> faces;
    Vector3 walkableMin{}, walkableMax{};
    float minY = 0, maxY = 0;
    int walkableColliders = 0;
    int obstacleColliders = 0;

    bool empty() const { return walkableTris.empty(); }

    // Gathers every active, enabled, static, non-trigger collider of the loaded scenes whose
    // object's layer is in the walkable or obstacle mask.
    static NavGeometry Collect(Engine& engine, const NavMeshSurfaceSettings& settings);

    // A box given in the local space of `toWorld`.
    void AddBox(const Matrix4x4& toWorld, Vector3 center, Vector3 size, bool walkable, float walkableCos);

private:
    void AddCollider(const Collider& collider, bool walkable, float walkableCos);
    void AddQuad(const std::array<Vector3, 4>& q, Vector3 outward, bool walkable, float walkableCos);
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable);
    void Grow(Vector3 p, bool walkable);
    bool anyWalkable_ = false;
    bool anyPoint_ = false;
};

// True when the collider moves with a body (dynamic or kinematic) or an agent, and so is not baked.
bool IsMovingCollider(const Collider& collider);

}  // namespace engine
