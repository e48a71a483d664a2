#pragma once
// Internal: a baked mesh and the Detour queries on it. One query object serves every agent of the
// engine: all navigation runs on the main thread, one call at a time.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurfaceSettings.h"
#include "engine/nav/detail/SurfaceHeights.h"

namespace engine {

inline void ToDt(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDt(const float* f) { return {f[0], f[1], f[2]}; }
// Equal to the bit: the same input to a query, which then gives the same answer.
inline bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

class NavMeshData {
public:
    static constexpr int kMaxPath = NavMeshPath::kMaxCorners;

    // Takes ownership of the mesh.
    NavMeshData(dtNavMesh* mesh, SurfaceHeights heights, const NavMeshSurfaceSettings& settings);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    bool valid() const { return query_ != nullptr; }

    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }

    // The polygon nearest to p within the box of the given half size, and the point on it.
    bool FindNearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& onMesh) const;
    // Where an agent standing at p goes on the mesh: a search a little wider than the agent.
    bool PlaceAgent(Vector3 p, dtPolyRef& ref, Vector3& onMesh) const;
    // The mesh point nearest to a destination, searched in growing boxes up to kTargetSearch.
    bool SnapTarget(Vector3 p, dtPolyRef& ref, Vector3& onMesh) const;

    // Polygons from start to end. When end cannot be reached the path stops at the reachable
    // polygon nearest to it, endPos moves onto that polygon and complete is false.
    bool FindPath(dtPolyRef start, Vector3 startPos, dtPolyRef end, Vector3& endPos, std::vector<dtPolyRef>& polys,
                  bool& complete) const;
    // Corner points of the straight path through a polygon corridor, on the surface.
    void StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polys, int count, std::vector<Vector3>& out) const;
    // A full path query between two points.
    bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const;

    // A mesh point lifted or lowered onto the real surface it stands for.
    Vector3 OnSurface(Vector3 meshPoint) const { return {meshPoint.x, heights_.HeightAt(meshPoint), meshPoint.z}; }

    int polygonCount() const;
    int vertexCount() const;

private:
    void EndAtNearestReachable(Vector3& endPos, std::vector<dtPolyRef>& polys) const;
    float FootprintDistanceSqr(dtPolyRef ref, const float* p) const;
    static constexpr float kTargetSearch = 64.f;
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    SurfaceHeights heights_;
    NavMeshSurfaceSettings settings_;
    // The last few destinations snapped: the agents chasing one target all ask for the same point
    // in a frame.
    struct Snapped {
        Vector3 target{};
        bool found = false;
        dtPolyRef ref = 0;
        Vector3 onMesh{};
    };
    static constexpr size_t kSnapped = 4;
    mutable Snapped snapped_[kSnapped];
    mutable size_t snappedCount_ = 0, snappedNext_ = 0;
    mutable std::vector<dtPolyRef> scratch_;
    mutable std::vector<dtPolyRef> reachScratch_;
    mutable std::vector<float> cornerScratch_;
};

}  // namespace engine
