#pragma once
// A path answered by a parameter t from 0 (start) to 1 (end), by arc length.
#include "engine/core/Math.h"

class ISmartLine {
public:
    virtual ~ISmartLine() = default;
    virtual float TotalLenght() const = 0;
    virtual bool WorldCoord() const = 0;
    virtual bool Closed() const = 0;
    virtual engine::Vector3 GetPoint(float t) const = 0;
    virtual engine::Vector3 GetDirection(float t) const = 0;
    virtual engine::Quaternion GetRotation(float t) const = 0;
};
