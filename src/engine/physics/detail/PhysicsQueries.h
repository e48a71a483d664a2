#pragma once
// Internal to the physics module: ray casts and overlap spheres against the Bullet world, with
// our layer masks and trigger choice, mapped back to colliders. The raw results are gathered in
// buffers kept between queries, as a ray is cast every frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

class PhysicsQueries {
public:
    PhysicsQueries();

    // A collider crossed by a ray, at this fraction of its length.
    struct RawHit {
        ColliderProxy* collider;
        float fraction;
        Vector3 normal;
    };

    std::optional<RaycastHit> Nearest(BulletWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                                      uint32_t layerMask, bool hitTriggers);
    // Every collider hit, nearest first, each once, written over out.
    void All(BulletWorld& world, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
             bool hitTriggers, std::vector<RaycastHit>& out);
    // Every collider touching the sphere, in collider order, written over out.
    void Sphere(BulletWorld& world, Vector3 center, float radius, uint32_t layerMask, bool hitTriggers,
                std::vector<Collider*>& out);

private:
    // Casts the ray and leaves its hits in rawHits_, nearest first (ties by collider order),
    // without the colliders it starts inside; false when there is no ray to cast.
    bool Cast(BulletWorld& world, Vector3 origin, Vector3 dir, float length, uint32_t layerMask, bool hitTriggers);

    std::vector<RawHit> rawHits_;
    std::vector<const ColliderProxy*> seen_;
    std::vector<ColliderProxy*> found_;
};

}  // namespace engine::detail
