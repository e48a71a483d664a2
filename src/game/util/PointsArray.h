#pragma once
// A line through a fixed list of points, in world space or relative to the line's own node.
#include <vector>

#include "game/util/SegmentedLine.h"

class PointsArray : public SegmentedLine {
public:
    std::vector<engine::Vector3> points;
    bool worldCoord = true;
    bool closed = false;

    bool WorldCoord() const override { return worldCoord; }
    bool Closed() const override { return closed; }
    engine::Vector3 GetSegmentPoint(int index) const override { return points[static_cast<size_t>(index)]; }
    int GetCount() const override { return static_cast<int>(points.size()); }
};
