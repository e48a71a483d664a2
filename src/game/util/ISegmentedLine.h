#pragma once
// A line made of straight segments between ordered points.
#include "engine/core/Math.h"

class ISegmentedLine {
public:
    virtual ~ISegmentedLine() = default;
    virtual engine::Vector3 GetSegmentPoint(int index) const = 0;
    virtual int GetCount() const = 0;
};
