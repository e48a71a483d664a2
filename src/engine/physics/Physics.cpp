/*
 * Forwards static calls for ray casts, overlap spheres, layer collisions, gravity and trigger
 * settings to the PhysicsWorld of the current engine, keeping no state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looked up afresh on each call, so no reference is kept here that could outlive its engine.
PhysicsWorld& World() { return Engine::Current().system<PhysicsWorld>(); }
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

// The third argument picks the overload: a distance, or nothing, lands here, while a vector
// selects the one that fills the caller's list.
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return World().OverlapSphere(center, radius, layerMask, triggers);
}

size_t Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results, float maxDistance,
                          uint32_t layerMask, QueryTriggerInteraction triggers) {
    World().RaycastAll(origin, direction, results, maxDistance, layerMask, triggers);
    // The size equals the number found only because the world replaces the old contents instead of
    // appending: a list holding five old hits comes back with size 2 when two are found.
    return results.size();
}

size_t Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
    World().OverlapSphere(center, radius, results, layerMask, triggers);
    return results.size();
}

// Passing false for ignore lets the pair collide again.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) { World().IgnoreLayerCollision(layer1, layer2, ignore); }
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return World().GetIgnoreLayerCollision(layer1, layer2); }
Vector3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(Vector3 g) { World().SetGravity(g); }
bool Physics::queriesHitTriggers() { return World().queriesHitTriggers; }
// Affects queries that pass UseGlobal; Ignore and Collide decide for themselves. The flag lives in
// the world, not in this class.
void Physics::SetQueriesHitTriggers(bool on) { World().queriesHitTriggers = on; }
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
