#pragma once
// A snapshot of a body in motion: its placement and its linear and angular velocity.
#include "game/util/BodyPosition.h"

struct BodyData : BodyPosition {
    engine::Vector3 velocity{};
    engine::Vector3 angularVelocity{};
};
