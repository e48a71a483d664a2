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
    // Whether Push would find nothing to do: the settings stand as the step's push applied them
    // (for this step length and gravity), nothing is pending and the transform did not move.
    static bool Settled(const BodyProxy& b, const BulletWorld& w, float dt);
    // What Push does before a step for a settled body: a dynamic one keeps the velocity it
    // starts the step with.
    static void KeepStartVelocity(BodyProxy& b) {
        if (!b.kinematic) b.preStepVelocity = FromBt(b.body->getLinearVelocity());
    }
    static void Pull(BodyProxy& b);
    static bool Sleeping(const BodyProxy& b);
};

}  // namespace engine::detail
