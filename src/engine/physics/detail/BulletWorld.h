#pragma once
// Internal to the physics module: the Bullet world and the rules that decide which pairs of our
// objects Bullet may look at. Our named layers (32 of them) do not fit in the bits Bullet leaves
// free above its built-in collision groups (0-5), so Bullet's group/mask test is replaced by a
// broadphase filter and a compound-child filter that read our layer matrix directly.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

// The broadphase pairs of triggers, kept as the pair cache makes and drops them (it tells the
// ghost objects, and this list, of each): the contact tracker walks one packed list of what it
// tests rather than every trigger's ghost and each object on its list.
class GhostPairs final : public btGhostPairCallback {
public:
    // A trigger's ghost and another object with a proxy; a pair of two triggers is kept once,
    // with the lower id as the trigger that tests it.
    struct Pair {
        ColliderProxy* trigger = nullptr;
        btCollisionObject* ghost = nullptr;
        btCollisionObject* other = nullptr;
        const ObjectProxy* otherProxy = nullptr;
        const btBroadphaseProxy* ghostBounds = nullptr;  // their broadphase proxies
        const btBroadphaseProxy* otherBounds = nullptr;
        // Their shapes and the other's kind, as they stay while the pair lasts (an object whose
        // shape or kind changes leaves the world first, and its pairs with it).
        const btCollisionShape* ghostShape = nullptr;
        const btCollisionShape* otherShape = nullptr;
        ObjectProxy::Kind otherKind = ObjectProxy::Kind::Static;
        bool otherCompound = false;
    };
    GhostPairs();
    // In the order they were made, save that a dropped pair's place goes to the last one.
    const std::vector<Pair>& pairs() const { return pairs_; }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;

private:
    static size_t Hash(const btBroadphaseProxy* a, const btBroadphaseProxy* b);
    // The slot holding the pair of these two proxies (in either order), or of none: a free slot.
    size_t SlotOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) const;
    void Reindex(size_t capacity);
    void EraseSlot(size_t slot);

    std::vector<Pair> pairs_;
    // An open-addressed index of pairs_ by their two proxies: index + 1, 0 for a free slot; at
    // most half full.
    std::vector<uint32_t> slots_;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    Vector3 gravity{0.f, -9.81f, 0.f};
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }

    // Layer matrix: row i holds the layers layer i collides with.
    uint32_t CollidesWith(int layer) const;
    void SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const;
    bool BitsCollide(uint32_t a, uint32_t b) const;

    // Whether Bullet should pair these two objects at all (see the rules in BulletWorld.cpp).
    bool MayPair(const ObjectProxy& a, const ObjectProxy& b) const;

    void AddStatic(ColliderProxy& p, const btTransform& where);
    void AddTrigger(ColliderProxy& p, const btTransform& where);
    void AddBody(BodyProxy& b);
    // Room for this many bodies in the world's own lists, taken as bodies are made, so that a
    // body put back into the world in play (after a rebuild) does not grow them.
    void FitBodies(size_t bodies);
    void RemoveObject(std::unique_ptr<btCollisionObject>& object);
    void RemoveBody(BodyProxy& b);
    // Moves an object that Bullet does not move itself (a static or a trigger).
    void Move(btCollisionObject& object, const btTransform& where);

    // While one lives, contact tests run for every pair asked about (see BulletWorld.cpp).
    class ExactTests {
    public:
        explicit ExactTests(BulletWorld& w);
        ~ExactTests();
        ExactTests(const ExactTests&) = delete;
        ExactTests& operator=(const ExactTests&) = delete;

    private:
        BulletWorld& world_;
    };

    void Step(float dt);
    // After a step: bounds of every awake dynamic body, then the broadphase pairs.
    void RefreshBroadphase();
    // Bounds of the bodies moved by code since the last refresh.
    void UpdateAabbs();
    // Every broadphase pair of a trigger (see GhostPairs).
    const std::vector<GhostPairs::Pair>& ghostPairs() const { return ghostPairs_->pairs(); }

private:
    std::array<uint32_t, 32> collides_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<GhostPairs> ghostPairs_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace engine::detail
