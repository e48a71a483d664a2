#pragma once
// A snapshot of where a body is: its world position and rotation.
#include "engine/core/Math.h"

struct BodyPosition {
    engine::Vector3 position{};
    engine::Quaternion rotation{};
};
