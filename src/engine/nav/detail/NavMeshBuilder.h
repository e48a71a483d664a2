#pragma once
// Internal: the Recast bake, from gathered collider geometry to a Detour mesh.
#include <memory>
#include <vector>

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
    friend class NavBakeCache;
    struct Tile {
        std::vector<unsigned char> data;
        float tolerance = 0;
        bool warned = false;  // the bake logged a warning
    };
    // Voxelises and builds the Detour tile data; false when nothing walkable came out or it failed.
    static bool BakeTile(const NavGeometry& geometry, const NavMeshSurfaceSettings& settings, Tile& tile);
    static std::unique_ptr<NavMeshData> FromTile(const std::vector<unsigned char>& tile, float tolerance,
                                                 const NavGeometry& geometry, const NavMeshSurfaceSettings& settings);
    // Largest grid baked as one tile; a larger area is baked with coarser cells.
    static constexpr long kMaxCells = 4L * 1024 * 1024;
};

// The bakes of the last few distinct inputs. Levels are loaded again and again (the base after
// every stage) from the same colliders, and a bake gives the same mesh for the same geometry
// and settings, so a repeated bake reuses the mesh data made the first time. Only bakes that
// succeeded without a warning are kept, so a repeated bake also reports the same (nothing).
class NavBakeCache {
public:
    std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshSurfaceSettings& settings);

private:
    struct Entry {
        NavGeometry geometry;
        NavMeshSurfaceSettings settings;
        std::vector<unsigned char> tile;  // the Detour tile data
        float tolerance = 0;              // of the surface heights
    };
    static constexpr size_t kEntries = 4;
    std::vector<Entry> entries_;  // the most recently used last
};

}  // namespace engine
