#pragma once
// Internal to the physics module: moving state between a Rigidbody and its Bullet body. Before a
// step: settings, placements moved by code, velocity writes and forces go in; after it, dynamic
// bodies' placements and velocities come out into their Transforms and mirrors.
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

struct BodyMotion {
    // Applies kind, mass, constraints, gravity and drag, and puts the body in the world.
    static void Configure(BodyProxy& b, BulletWorld& w, float dt);
    // Returns true when the body's placement was changed by code since the last step.
    static bool Push(BodyProxy& b, BulletWorld& w, float dt);
    static void Pull(BodyProxy& b);
    static bool Sleeping(const BodyProxy& b);
};

}  // namespace engine::detail
