#pragma once
// Queries and settings of the running engine's physics world: ray casts, overlap spheres, the
// layer collision matrix and gravity. Queries see every change made to objects up to the moment
// they are asked (they bring the world up to date first).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Core.h"

namespace engine {

class Collider;
class Rigidbody;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    Transform* transform = nullptr;  // the body's transform, else the collider's
};

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider along the ray within maxDistance whose layer is in the mask.
    // Colliders the ray starts inside are not reported.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                             uint32_t layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere whose layer is in the mask, in a stable order
    // (the order the colliders were first enabled).
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same two queries written over results, whose storage the caller keeps from call to call
    // (a query asked every frame then allocates nothing once the list has grown to its largest
    // answer). They return how many were found.
    static size_t RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results,
                             float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static size_t OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: colliders on two ignored layers neither collide nor report
    // trigger contacts. Every pair of layers collides until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Pushes moved objects and changed colliders into the simulation now.
    static void SyncTransforms();
};

}  // namespace engine
