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

#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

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

private:
    std::array<uint32_t, 32> collides_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btGhostPairCallback> ghostPairs_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace engine::detail
