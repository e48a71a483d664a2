/*
 * Turns the collected walkable and obstacle triangles into a queryable NavMeshData, or gives null
 * when there is no geometry or a stage fails. Build derives the Recast configuration from the
 * agent settings, voxelises the triangles, filters and compacts the result, then goes through
 * regions, contours and polygons to a single Detour tile. Each stage reads what earlier ones
 * produced, so their order is fixed, and one rcConfig carries the possibly enlarged cell sizes
 * through them. Smart pointers hold the intermediate Recast objects, so an early return frees
 * them.
 */
#include "engine/nav/detail/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Passes Recast's errors to the engine log as warnings and drops its other messages.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Warning("NavMesh bake: " + std::string(msg, static_cast<size_t>(len)));
    }
};

// Recast objects come from its own allocator, so each must go back through its matching free
// function rather than delete.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

rcConfig MakeConfig(const NavGeometry& g, const NavMeshSurfaceSettings& s, long maxCells) {
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    // The box holds the walkable geometry and the clearance above its highest face; obstacles
    // reaching outside it are clipped, which does not change what agents can reach.
    cfg.bmin[0] = g.walkableMin.x;
    cfg.bmin[1] = g.walkableMin.y - cfg.ch;
    cfg.bmin[2] = g.walkableMin.z;
    cfg.bmax[0] = g.walkableMax.x;
    // Agent height plus two cells of headroom keeps ceilings and obstacles hanging over the
    // highest floor in the grid, where they can still block it.
    cfg.bmax[1] = g.walkableMax.y + s.agentHeight + 2 * cfg.ch;
    cfg.bmax[2] = g.walkableMax.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Each pass divides the cell count by about 2.25, trading detail for a bounded grid: 0.2
    // becomes 0.3, then 0.45.
    while (static_cast<long>(cfg.width) * cfg.height > maxCells) {
        cfg.cs *= 1.5f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    if (cfg.cs != std::max(s.cellSize, 0.01f))
        Log::Warning("NavMesh bake: area too large for a cell size of " + std::to_string(s.cellSize) + ", using " +
                     std::to_string(cfg.cs));
    while ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT)) cfg.ch *= 1.5f;
    cfg.walkableSlopeAngle = Mathf::Clamp(s.agentSlope, 0.f, 89.9f);
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the real one. A radius of 0.5 with 0.2 cells gives 2.5, hence 3 cells. Recast needs a
    // height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square units become cells: 2 square units at a cell size of 0.2 are about 50 cells.
    cfg.minRegionArea = static_cast<int>(std::max(0.f, s.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Distances under 0.9 become 0, which turns height sampling off: 0.2 cells sample every 1.2
    // units, while 0.1 cells would give 0.6 and so get none.
    cfg.detailSampleDist = 6.f * cfg.cs < 0.9f ? 0.f : 6.f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// Voxelises the geometry: walkable colliders first (their upward faces marked walkable), then the
// obstacles with no merge threshold, so that even a low obstacle keeps its own unwalkable top
// instead of taking the walkable flag of the floor it stands on.
bool Rasterize(rcContext& ctx, const NavGeometry& g, const rcConfig& cfg, rcHeightfield& hf) {
    const int nv = static_cast<int>(g.verts.size() / 3);
    const int nw = static_cast<int>(g.walkableTris.size() / 3);
    // Triangles start unwalkable and only those within the slope limit are marked. Steeper ones
    // are still rasterised, so they remain solid.
    std::vector<unsigned char> areas(static_cast<size_t>(nw), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.walkableTris.data(), nw, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.walkableTris.data(), areas.data(), nw, hf, cfg.walkableClimb))
        return false;
    const int no = static_cast<int>(g.obstacleTris.size() / 3);
    if (no == 0) return true;
    std::vector<unsigned char> none(static_cast<size_t>(no), RC_NULL_AREA);
    return rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.obstacleTris.data(), none.data(), no, hf, 0);
}

// The created tile data holds its own copy of the polygon and detail arrays, so pm and dm may be
// freed afterwards. The caller owns the returned mesh.
dtNavMesh* MakeDetourMesh(const rcConfig& cfg, const NavMeshSurfaceSettings& s, rcPolyMesh& pm, rcPolyMeshDetail& dm) {
    // Detour finds nothing on polygons whose flags are zero.
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    // Polygon vertices are stored in whole cells from bmin, so these must be the sizes the bake
    // really used, not the requested ones.
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    dtNavMesh* mesh = dtAllocNavMesh();
    // The mesh takes over data only when init succeeds, so on failure both are freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    return mesh;
}
}  // namespace

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavGeometry& g, const NavMeshSurfaceSettings& s) {
    if (g.empty()) return nullptr;
    BakeContext ctx;
    const rcConfig cfg = MakeConfig(g, s, kMaxCells);

    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    if (!Rasterize(ctx, g, cfg, *hf)) return nullptr;
    // Both filters clear walkable flags and must run before compaction reads them. Adding Recast's
    // low-hanging obstacle filter would make obstacles within climbing height walkable again.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return nullptr;
    hf.reset();
    // Eroding before the regions are built keeps every later polygon a radius away from walls, so
    // the agent can be treated as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    // The border size is 0 because the whole area is one tile with no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pm(rcAllocPolyMesh());
    if (!pm || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm)) return nullptr;
    // Recast does not treat an empty result as an error. Floor that is all too steep, too low or
    // too narrow ends here.
    if (pm->npolys == 0) return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dm(rcAllocPolyMeshDetail());
    if (!dm || !rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm))
        return nullptr;

    dtNavMesh* mesh = MakeDetourMesh(cfg, s, *pm, *dm);
    if (!mesh) {
        Log::Warning("NavMesh bake: the Detour mesh could not be created");
        return nullptr;
    }
    // Mesh heights sit up to a cell or two above the surface (and the detail mesh may err by
    // another cell): look that far for the face a mesh point stands for.
    auto data = std::make_unique<NavMeshData>(mesh, SurfaceHeights(g.faces, 3.f * cfg.ch), s);
    // The mesh already belongs to data, so returning here releases it too.
    if (!data->valid()) return nullptr;
    return data;
}

}  // namespace engine
