#pragma once
// A half-line: an origin and a unit direction. Cameras hand them out for screen and viewport
// points; physics casts them.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // The direction is normalised, as every consumer of a ray assumes.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
