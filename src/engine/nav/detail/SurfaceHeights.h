#pragma once
// Internal: exact heights of the walkable faces the mesh was baked from. Recast quantises heights
// to its cells (a flat floor comes back up to a cell or two above where it is), and game code
// compares positions with tolerances of a tenth of a unit, so agents are put on the real surface:
// the face under the point whose plane is nearest to the mesh height.
#include <array>
#include <vector>

#include "engine/nav/detail/NavGeometry.h"

namespace engine {

class SurfaceHeights {
public:
    SurfaceHeights() = default;
    // tolerance: how far the mesh height may be from the surface it stands for.
    SurfaceHeights(std::vector<WalkableFace> faces, float tolerance);

    // The height of the surface under (p.x, p.z) nearest to p.y, or p.y when none is within the
    // tolerance.
    float HeightAt(Vector3 p) const;

private:
    static constexpr float kBucket = 8.f;
    // A face's edge seen from above: its start, direction and length (zero for a degenerate
    // edge), worked out once at construction instead of at every lookup.
    struct Edge {
        float ax = 0, az = 0, ex = 0, ez = 0, len = 0;
    };
    bool Contains(size_t face, float x, float z) const;
    static float PlaneY(const WalkableFace& f, float x, float z);
    int BucketX(float x) const;
    int BucketZ(float z) const;

    std::vector<WalkableFace> faces_;
    std::vector<std::array<Edge, 4>> edges_;  // per face
    float tolerance_ = 0;
    float minX_ = 0, minZ_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<int>> buckets_;  // face indices per bucket of kBucket x kBucket units
};

}  // namespace engine
