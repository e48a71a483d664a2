#pragma once
// A path over the navigation mesh as corner points, and how far it gets.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target (or the mesh point nearest to it)
    PathPartial,   // the target cannot be reached: ends at the reachable point nearest to it
    PathInvalid,   // no path
};

struct NavMeshPath {
    // The most corners a path query gives.
    static constexpr int kMaxCorners = 512;
    // A path with room for the longest result, for a caller that keeps one path from query to
    // query and so takes its one allocation when it is made rather than in a later frame.
    static NavMeshPath WithRoom() {
        NavMeshPath p;
        p.corners.reserve(static_cast<size_t>(kMaxCorners));
        return p;
    }

    // From the start to the end of the path; empty when invalid.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Length along the corners.
    float length() const {
        float d = 0.f;
        for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
        return d;
    }
};

}  // namespace engine
