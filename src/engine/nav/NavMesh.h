#pragma once
// Queries on the running engine's navigation mesh, for code that has no agent at hand.
#include <optional>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{};  // the point on the mesh
    float distance = 0;  // from the query point
};

class NavMesh {
public:
    // The mesh point nearest to `point` within maxDistance, if any.
    static std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance);
    // A path between two points (each snapped to the mesh first). False when either point is off
    // the mesh or nothing connects them; a partial path still counts as found.
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
    // True once a bake has produced a mesh.
    static bool available();
};

}  // namespace engine
