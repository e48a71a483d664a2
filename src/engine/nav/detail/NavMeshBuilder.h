#pragma once
// Internal: the Recast bake, from gathered collider geometry to a Detour mesh.
#include <memory>

#include "engine/nav/NavMeshSurfaceSettings.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/nav/detail/NavMeshData.h"

namespace engine {

class NavMeshBuilder {
public:
    // Null when nothing walkable came out (no walkable geometry, or all of it too small, steep or
    // covered); a failure of the bake itself is logged as a warning.
    static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshSurfaceSettings& settings);

private:
    // Largest grid baked as one tile; a larger area is baked with coarser cells.
    static constexpr long kMaxCells = 4L * 1024 * 1024;
};

}  // namespace engine
