#pragma once
// Internal to the physics module: how a collider's local size and its object's scale combine
// into world dimensions. Collider geometry (bounds, closest point) and the Bullet shapes both
// use these, so queries and contacts agree on the shape.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::detail {

// Sizes below this are raised to it: a zero-size shape has no surface to touch.
inline constexpr float kMinExtent = 1e-4f;

inline Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

inline Vector3 BoxHalfExtents(Vector3 size, Vector3 scale) {
    Vector3 h = Vector3::Scale(AbsScale(size), AbsScale(scale)) * 0.5f;
    return {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
}

// A sphere stays round: its radius follows the largest scale axis.
inline float SphereRadius(float radius, Vector3 scale) {
    Vector3 s = AbsScale(scale);
    return std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), kMinExtent);
}

struct CapsuleDims {
    int axis;          // 0 = x, 1 = y, 2 = z
    float radius;      // scaled by the larger of the two other axes
    float halfSegment; // half the distance between the cap centres (0: a sphere)
};

inline CapsuleDims CapsuleDimensions(float radius, float height, int direction, Vector3 scale) {
    Vector3 s = AbsScale(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(std::fabs(radius) * across, kMinExtent);
    const float h = std::fabs(height) * along;
    return {axis, r, std::max(0.f, h * 0.5f - r)};
}

inline Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward();
}

}  // namespace engine::detail
