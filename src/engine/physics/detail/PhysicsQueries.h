#pragma once
// Internal to the physics module: ray casts and overlap spheres against the Bullet world, with
// our layer masks and trigger choice, mapped back to colliders.
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

struct PhysicsQueries {
    // Hits nearest first; with `all` false, at most the nearest one.
    static std::vector<RaycastHit> Ray(BulletWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                                       uint32_t layerMask, bool hitTriggers, bool all);
    static std::vector<Collider*> Sphere(BulletWorld& world, Vector3 center, float radius, uint32_t layerMask,
                                         bool hitTriggers);
};

}  // namespace engine::detail
