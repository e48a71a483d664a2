/*
 * Replaces the approximate height of a mesh point with the exact height of the walkable face it
 * stands for. The constructor precomputes the ground-plane edges of the four-cornered faces and
 * files the faces in a uniform grid. HeightAt then searches the one bucket under the point, using
 * Contains to test coverage and PlaneY to get the height. A point with no face within the
 * tolerance keeps its own height.
 */
#include "engine/nav/detail/SurfaceHeights.h"

#include <cmath>

namespace engine {

namespace {
// Lets a point on the seam between two faces count as inside despite rounding.
constexpr float kEdgeSlack = 1e-3f;
}

SurfaceHeights::SurfaceHeights(std::vector<WalkableFace> faces, float tolerance)
    : faces_(std::move(faces)), tolerance_(tolerance) {
    if (faces_.empty()) return;
    edges_.resize(faces_.size());
    for (size_t k = 0; k < faces_.size(); ++k)
        for (size_t i = 0; i < 4; ++i) {
            const Vector3& a = faces_[k].corners[i];
            const Vector3& b = faces_[k].corners[(i + 1) % 4];
            Edge& e = edges_[k][i];
            e.ax = a.x;
            e.az = a.z;
            e.ex = b.x - a.x;
            e.ez = b.z - a.z;
            // Kept so that Contains can turn a cross product into a distance comparable with the
            // slack.
            e.len = std::sqrt(e.ex * e.ex + e.ez * e.ez);
        }
    float maxX = faces_[0].max.x, maxZ = faces_[0].max.z;
    minX_ = faces_[0].min.x;
    minZ_ = faces_[0].min.z;
    for (const auto& f : faces_) {
        minX_ = std::min(minX_, f.min.x);
        minZ_ = std::min(minZ_, f.min.z);
        maxX = std::max(maxX, f.max.x);
        maxZ = std::max(maxZ, f.max.z);
    }
    // The extra bucket gives points on the far edge a place: an extent of exactly 2 buckets makes
    // 3.
    nx_ = static_cast<int>((maxX - minX_) / kBucket) + 1;
    nz_ = static_cast<int>((maxZ - minZ_) / kBucket) + 1;
    buckets_.resize(static_cast<size_t>(nx_) * static_cast<size_t>(nz_));
    // A face goes into every bucket its bounds touch, so a lookup never needs the neighbouring
    // buckets.
    for (size_t i = 0; i < faces_.size(); ++i) {
        const auto& f = faces_[i];
        for (int z = BucketZ(f.min.z); z <= BucketZ(f.max.z); ++z)
            for (int x = BucketX(f.min.x); x <= BucketX(f.max.x); ++x)
                buckets_[static_cast<size_t>(z * nx_ + x)].push_back(static_cast<int>(i));
    }
}

int SurfaceHeights::BucketX(float x) const {
    return Mathf::Clamp(static_cast<int>((x - minX_) / kBucket), 0, nx_ - 1);
}
int SurfaceHeights::BucketZ(float z) const {
    return Mathf::Clamp(static_cast<int>((z - minZ_) / kBucket), 0, nz_ - 1);
}

bool SurfaceHeights::Contains(size_t face, float x, float z) const {
    const WalkableFace& f = faces_[face];
    if (x < f.min.x - kEdgeSlack || x > f.max.x + kEdgeSlack || z < f.min.z - kEdgeSlack || z > f.max.z + kEdgeSlack)
        return false;
    // Seen from above the quad keeps one turning sense; the point is inside when it is on the same
    // side of every edge.
    int sign = 0;
    for (const Edge& e : edges_[face]) {
        // An edge with no length has no sides, and dividing by it would blow up.
        if (e.len < 1e-6f) continue;
        const float cross = (e.ex * (z - e.az) - e.ez * (x - e.ax)) / e.len;  // signed distance to the edge
        if (std::fabs(cross) <= kEdgeSlack) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Solves the plane equation for y, so normal.y must not be zero. With normal (0.6, 0.8, 0) and a
// corner at height 3, 4 units along x gives 3 - 2.4 / 0.8 = 0.
float SurfaceHeights::PlaneY(const WalkableFace& f, float x, float z) {
    const Vector3& p = f.corners[0];
    return p.y - (f.normal.x * (x - p.x) + f.normal.z * (z - p.z)) / f.normal.y;
}

float SurfaceHeights::HeightAt(Vector3 p) const {
    if (faces_.empty()) return p.y;
    // Rounding down sends a point just outside to -1, where a plain cast would give bucket 0.
    const int bx = static_cast<int>(std::floor((p.x - minX_) / kBucket));
    const int bz = static_cast<int>(std::floor((p.z - minZ_) / kBucket));
    if (bx < 0 || bz < 0 || bx >= nx_ || bz >= nz_) return p.y;
    float best = p.y, bestGap = tolerance_;
    bool found = false;
    for (int i : buckets_[static_cast<size_t>(bz * nx_ + bx)]) {
        const WalkableFace& f = faces_[static_cast<size_t>(i)];
        if (!Contains(static_cast<size_t>(i), p.x, p.z)) continue;
        const float y = PlaneY(f, p.x, p.z);
        const float gap = std::fabs(y - p.y);
        // The face nearest in height wins, which separates stacked floors; on a tie the first one
        // stays. With tolerance 0.3 and height 1.1, faces at 1.0 and 1.25 give 1.0.
        if (gap <= bestGap && (!found || gap < bestGap)) {
            best = y;
            bestGap = gap;
            found = true;
        }
    }
    return best;
}

}  // namespace engine
