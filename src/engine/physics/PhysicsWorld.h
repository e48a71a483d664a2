#pragma once
// The engine's physics subsystem (engine.system<PhysicsWorld>()): the simulated world behind
// Rigidbody, the colliders and the Physics queries. Each fixed step it pushes moved objects into
// the simulation, steps it, moves dynamic bodies' objects, and delivers trigger enter/stay/exit
// and collision enter to the components of the objects involved, in a stable order.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void Shutdown() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool queriesHitTriggers = true;
    // For tests: every sync looks at every collider and body, as if each had changed, instead of
    // at those it heard of. The game plays the same either way.
    bool syncEverything = false;

    void SyncTransforms();
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    // The same answers written over a list the caller keeps (see Physics).
    void RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers);
    void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                       QueryTriggerInteraction triggers);

    // What the world holds now, for tests and benchmarks.
    struct Stats {
        int colliders = 0;
        int bodies = 0;
        int triggerPairs = 0;       // trigger contacts currently inside
        int collisionPairs = 0;     // solid contacts currently touching
        int triggerCandidates = 0;  // exact tests run for triggers in the last step
    };
    Stats stats() const;

private:
    struct Impl;
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    bool IsSleeping(const Rigidbody& rb) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
