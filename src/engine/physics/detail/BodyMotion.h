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
    // `beforeStep` is false for the sync before a query: what only the step reads (gravity, drag,
    // the velocity the step starts from) is left to the sync before the step, which reads the
    // same fields and body state then (nothing steps in between), so it sets the same values.
    // Settings that put the body in the world anew, placements and velocity writes go in at once
    // all the same, in the order they always did.
    static bool Push(BodyProxy& b, BulletWorld& w, float dt, bool beforeStep);
    static void Pull(BodyProxy& b);
    static bool Sleeping(const BodyProxy& b);
};

}  // namespace engine::detail
