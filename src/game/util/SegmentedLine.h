#pragma once
// A polyline evaluated by arc length. Init() measures the segments once; lines whose points move
// keep the lengths of that moment until Init() runs again, so evaluation never re-measures.
// A closed line has one more segment, from the last point back to the first.
#include <utility>
#include <vector>

#include "game/util/ISegmentedLine.h"
#include "game/util/SmartLine.h"

class SegmentedLine : public SmartLine, public ISegmentedLine {
public:
    void Init() override;

    float TotalLenght() const override { return totalLenght; }
    engine::Vector3 GetPoint(float t) const override;
    engine::Vector3 GetDirection(float t) const override;
    engine::Quaternion GetRotation(float t) const override;

    int GetSegment(float t) const;
    std::vector<engine::Vector3> GetPoints(bool worldCoord) const;
    // Centre of the points and the normal of the plane through the first two and the centre.
    std::pair<engine::Vector3, engine::Vector3> GetPlane() const;

    const std::vector<float>& Lenghts() const { return lenghts; }

protected:
    std::vector<float> lenghts;
    float totalLenght = 0.f;

private:
    int SegmentCount() const;
    int Next(int i) const;
    // First segment whose cumulative end lies beyond d, or -1.
    int FindSegment(float d) const;
};
