/*
 * Maps a parameter t to a place on a polyline. Init stores running totals of segment lengths, and
 * the queries turn t into a distance and search those totals. Init must therefore run before the
 * queries and again after the number of points changes.
 */
#include "game/util/SegmentedLine.h"

using engine::Quaternion;
using engine::Vector3;

// Four points give three segments when open and four when closed; fewer than two points give none.
int SegmentedLine::SegmentCount() const {
    const int n = GetCount();
    if (n < 2) return 0;
    return Closed() ? n : n - 1;
}

int SegmentedLine::Next(int i) const { return i + 1 >= GetCount() ? 0 : i + 1; }

void SegmentedLine::Init() {
    GameElement::Init();
    totalLenght = 0.f;
    const int segments = SegmentCount();
    lenghts.assign(static_cast<size_t>(segments), 0.f);
    for (int i = 0; i < segments; ++i) {
        totalLenght += Vector3::Distance(GetSegmentPoint(i), GetSegmentPoint(Next(i)));
        lenghts[static_cast<size_t>(i)] = totalLenght;
    }
}

// The comparison is strict, so zero-length segments are skipped and a shared end belongs to the
// next segment. With totals {3, 10}, distance 3 gives segment 1 and distance 10 gives -1, the end
// of the line.
int SegmentedLine::FindSegment(float d) const {
    for (size_t i = 0; i < lenghts.size(); ++i)
        if (d < lenghts[i]) return static_cast<int>(i);
    return -1;
}

Vector3 SegmentedLine::GetPoint(float t) const {
    const int n = GetCount();
    if (n == 0) return Vector3::zero();
    if (t <= 0.f) return GetSegmentPoint(0);
    const int i = FindSegment(TotalLenght() * t);
    if (i < 0) return Closed() ? GetSegmentPoint(0) : GetSegmentPoint(n - 1);
    const Vector3 a = GetSegmentPoint(i);
    const Vector3 b = GetSegmentPoint(Next(i));
    // Points at x = 0, 3 and 10 with t = 0.5 give distance 5: segment 1, start 3, length 7, k =
    // 2/7, so x = 5.
    const float start = i == 0 ? 0.f : lenghts[static_cast<size_t>(i - 1)];
    const float length = Vector3::Distance(a, b);
    // A node list may have moved since Init(); a segment that collapsed to a point has no inside.
    const float k = length > 0.f ? engine::Mathf::Clamp01((TotalLenght() * t - start) / length) : 0.f;
    return a + (b - a) * k;
}

Vector3 SegmentedLine::GetDirection(float t) const {
    const int n = GetCount();
    if (n < 2) return Vector3::zero();
    if (t <= 0.f) return (GetSegmentPoint(1) - GetSegmentPoint(0)).normalized();
    const int i = FindSegment(TotalLenght() * t);
    if (i < 0) return (GetSegmentPoint(n - 1) - GetSegmentPoint(n - 2)).normalized();
    return (GetSegmentPoint(Next(i)) - GetSegmentPoint(i)).normalized();
}

Quaternion SegmentedLine::GetRotation(float t) const {
    const Vector3 f = GetDirection(t);
    // The double cross product leaves the part of world up that is perpendicular to f.
    const Vector3 up = Vector3::Cross(Vector3::Cross(f, Vector3::up()), f);
    return Quaternion::LookRotation(f, up);
}

int SegmentedLine::GetSegment(float t) const {
    if (t <= 0.f) return 0;
    const int i = FindSegment(TotalLenght() * t);
    // Past the end this is the last segment, or -1 when the line has no segments.
    return i >= 0 ? i : SegmentCount() - 1;
}

std::vector<Vector3> SegmentedLine::GetPoints(bool worldCoord) const {
    std::vector<Vector3> out;
    const int n = GetCount();
    out.reserve(static_cast<size_t>(n));
    const engine::Transform* node = transform();
    for (int i = 0; i < n; ++i) {
        const Vector3 p = GetSegmentPoint(i);
        // Points are converted only when the requested space differs from the stored one.
        if (worldCoord == WorldCoord()) out.push_back(p);
        else if (WorldCoord()) out.push_back(node->InverseTransformPoint(p));
        else out.push_back(node->TransformPoint(p));
    }
    return out;
}

std::pair<Vector3, Vector3> SegmentedLine::GetPlane() const {
    const std::vector<Vector3> points = GetPoints(true);
    if (points.size() < 2) return {Vector3::zero(), Vector3::zero()};
    Vector3 c;
    for (const Vector3& p : points) c += p;
    c = c / static_cast<float>(points.size());
    const Vector3 normal = Vector3::Cross(points[0] - c, points[1] - c).normalized();
    return {c, normal};
}
