#include "engine/nav/detail/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNode.h>

#include <algorithm>
#include <cfloat>

#include "engine/core/LibraryTime.h"

namespace engine {

namespace {
constexpr int kMaxNodes = 4096;
}

NavMeshData::NavMeshData(dtNavMesh* mesh, SurfaceHeights heights, const NavMeshSurfaceSettings& settings)
    : mesh_(mesh), heights_(std::move(heights)), settings_(settings), scratch_(kMaxPath), reachScratch_(kMaxPath), cornerScratch_(static_cast<size_t>(kMaxPath) * 3) {
    query_ = dtAllocNavMeshQuery();
    if (query_ && dtStatusFailed(query_->init(mesh_, kMaxNodes))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMeshData::FindNearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& onMesh) const {
    float c[3], e[3], out[3];
    ToDt(p, c);
    ToDt(halfExtents, e);
    ref = 0;
    LibraryTime::Scope timed(Library::Navigation);
    if (dtStatusFailed(query_->findNearestPoly(c, e, &filter_, &ref, out)) || !ref) return false;
    onMesh = FromDt(out);
    return true;
}

bool NavMeshData::PlaceAgent(Vector3 p, dtPolyRef& ref, Vector3& onMesh) const {
    const float h = std::max(2.f * settings_.agentRadius, 1.f);
    return FindNearest(p, {h, settings_.agentHeight, h}, ref, onMesh);
}

bool NavMeshData::SnapTarget(Vector3 p, dtPolyRef& ref, Vector3& onMesh) const {
    for (size_t i = 0; i < snappedCount_; ++i) {
        const Snapped& s = snapped_[i];
        if (!SameBits(s.target, p)) continue;
        ref = s.ref;
        if (s.found) onMesh = s.onMesh;
        return s.found;
    }
    Snapped& s = snapped_[snappedNext_];
    snappedNext_ = (snappedNext_ + 1) % kSnapped;
    snappedCount_ = std::min(snappedCount_ + 1, kSnapped);
    s.target = p;
    s.found = false;
    // Start small: a box that already holds polygons finds the nearest of them cheaply.
    for (float h = 2.f; h <= kTargetSearch; h *= 4.f)
        if (FindNearest(p, {h, std::max(h, settings_.agentHeight), h}, ref, onMesh)) {
            s.found = true;
            s.onMesh = onMesh;
            break;
        }
    s.ref = ref;
    return s.found;
}

bool NavMeshData::FindPath(dtPolyRef start, Vector3 startPos, dtPolyRef end, Vector3& endPos,
                           std::vector<dtPolyRef>& polys, bool& complete) const {
    float s[3], t[3];
    ToDt(startPos, s);
    ToDt(endPos, t);
    int n = 0;
    polys.resize(kMaxPath);
    LibraryTime::Scope timed(Library::Navigation);
    const dtStatus st = query_->findPath(start, end, s, t, &filter_, polys.data(), &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) {
        polys.clear();
        return false;
    }
    polys.resize(static_cast<size_t>(n));
    complete = polys.back() == end;
    if (!complete) EndAtNearestReachable(endPos, polys);
    return true;
}

// A lower bound of the squared distance from p to any point of the polygon: the distance across
// the ground to the box round its vertices, shrunk a little so rounding never makes it too large.
float NavMeshData::FootprintDistanceSqr(dtPolyRef ref, const float* p) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount == 0) return 0.f;
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    for (int k = 0; k < poly->vertCount; ++k) {
        const float* v = &tile->verts[poly->verts[k] * 3];
        lo[0] = std::min(lo[0], v[0]);
        hi[0] = std::max(hi[0], v[0]);
        lo[1] = std::min(lo[1], v[2]);
        hi[1] = std::max(hi[1], v[2]);
    }
    const float dx = std::max({lo[0] - p[0], p[0] - hi[0], 0.f});
    const float dz = std::max({lo[1] - p[2], p[2] - hi[1], 0.f});
    return (dx * dx + dz * dz) * 0.999f;
}

// Detour ends a partial path on the polygon whose entry point looked closest to the goal, which
// need not hold the reachable point nearest to it. A search that fails has visited (closed) every
// reachable polygon, so the nearest point is found among them and the path re-read up to it.
void NavMeshData::EndAtNearestReachable(Vector3& endPos, std::vector<dtPolyRef>& polys) const {
    float t[3], closest[3], best[3];
    ToDt(endPos, t);
    dtPolyRef bestRef = polys.back();
    if (dtStatusFailed(query_->closestPointOnPoly(bestRef, t, best, nullptr))) return;
    float bestDist = dtVdistSqr(best, t);
    const dtNodePool* pool = query_->getNodePool();
    for (int i = 1; i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned>(i));
        if (!node || !(node->flags & DT_NODE_CLOSED) || !node->id) continue;
        // A polygon whose footprint is already farther than the best point cannot hold a nearer
        // one: its closest point lies on the footprint, so the exact query is skipped.
        if (FootprintDistanceSqr(node->id, t) >= bestDist) continue;
        if (dtStatusFailed(query_->closestPointOnPoly(node->id, t, closest, nullptr))) continue;
        const float d = dtVdistSqr(closest, t);
        if (d < bestDist - 1e-6f) {
            bestDist = d;
            bestRef = node->id;
            dtVcopy(best, closest);
        }
    }
    if (bestRef != polys.back()) {
        std::vector<dtPolyRef>& rest = reachScratch_;
        rest.resize(kMaxPath);
        int n = 0;
        if (dtStatusFailed(query_->getPathFromDijkstraSearch(bestRef, rest.data(), &n, kMaxPath)) ||
            n == 0) {
            // Keep Detour's own partial path, ending on its last polygon.
            if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), t, closest, nullptr))) endPos = FromDt(closest);
            return;
        }
        polys.assign(rest.begin(), rest.begin() + n);
    }
    endPos = FromDt(best);
}

void NavMeshData::StraightPath(Vector3 start, Vector3 end, const dtPolyRef* polys, int count,
                               std::vector<Vector3>& out) const {
    out.clear();
    if (count <= 0) return;
    float s[3], t[3];
    ToDt(start, s);
    ToDt(end, t);
    std::vector<float>& pts = cornerScratch_;
    int n = 0;
    LibraryTime::Scope timed(Library::Navigation);
    if (dtStatusFailed(query_->findStraightPath(s, t, polys, count, pts.data(), nullptr, nullptr, &n, kMaxPath)))
        return;
    // Room for the longest path the query gives, once: a caller that keeps its list (a kept path, an
    // agent's corners) then never allocates again however long its later paths are.
    out.reserve(static_cast<size_t>(kMaxPath));
    for (int i = 0; i < n; ++i) out.push_back(OnSurface(FromDt(&pts[static_cast<size_t>(i) * 3])));
}

bool NavMeshData::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) const {
    path.ClearCorners();
    dtPolyRef from = 0, to = 0;
    Vector3 a, b;
    if (!SnapTarget(source, from, a) || !SnapTarget(target, to, b)) return false;
    bool complete = false;
    if (!FindPath(from, a, to, b, scratch_, complete)) return false;
    StraightPath(a, b, scratch_.data(), static_cast<int>(scratch_.size()), path.corners);
    if (path.corners.empty()) return false;
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

int NavMeshData::polygonCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

int NavMeshData::vertexCount() const {
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->vertCount;
    return n;
}

}  // namespace engine
