#pragma once
// A line through the current positions of a list of scene nodes (world or local positions).
#include <vector>

#include "game/util/SegmentedLine.h"

class TransformArray : public SegmentedLine {
public:
    std::vector<engine::Ref<engine::Transform>> transforms;
    bool worldCoord = true;
    bool closed = false;

    bool WorldCoord() const override { return worldCoord; }
    bool Closed() const override { return closed; }
    engine::Vector3 GetSegmentPoint(int index) const override;
    int GetCount() const override { return static_cast<int>(transforms.size()); }
};
