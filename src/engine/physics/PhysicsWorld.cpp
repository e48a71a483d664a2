// The physics world, one fixed step at a time:
//   1. Sync: colliders and bodies are brought in line with their components (new, changed or
//      moved by code), velocity writes and forces go into the bodies.
//   2. Bullet steps once, by exactly the fixed step.
//   3. Dynamic bodies' placements and velocities come back into their Transforms; triggers that
//      ride on a body follow it; the broadphase is refreshed from these final placements.
//   4. Contacts are gathered and delivered.
//
// How trigger events are computed, and why: Bullet's own view of a trigger is either its
// broadphase pairs (bounding boxes: an enter would come a step early) or contact manifolds (they
// keep stale points: an exit would come steps late). So each trigger is a ghost object whose
// broadphase pairs are only candidates; every candidate is tested exactly (contactPairTest), and
// a pair is inside only for a contact point with distance <= 0. The set of pairs inside is
// compared with the previous step's: new pairs enter, kept pairs stay (a pair does not stay in
// the step it enters), lost pairs exit. Pairs are keyed by the colliders' ids (the order they
// were first enabled) and delivered in that order, exits, enters, stays, then collision enters,
// so the same inputs always give the same callbacks in the same order.
//
// Which pairs report (as on the usual platform): a trigger against any other collider, trigger
// or solid, as long as at least one of the two moves with a Rigidbody (kinematic or not); never
// two static colliders, never two colliders of the same body, never two layers the matrix
// ignores. The game needs trigger-trigger pairs: the player's trigger volume finds enemies whose
// own colliders are triggers. Collision enter reports solid pairs where at least one body is
// dynamic.
//
// A collider that leaves the world (disabled, its object deactivated or destroyed) ends its
// pairs at once, with exits delivered while both colliders still exist, only to the sides that
// had been told of the enter and whose objects are still active and not being destroyed. Enabling
// it again registers it afresh for the next step, so whatever overlaps it enters again.
//
// Callbacks go to every component of the collider's object and, when the collider rides on a
// body of another object, of the body's object too; disabled components hear them as well (so a
// behaviour can enable itself in response), inactive objects do not.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyMotion.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsQueries.h"
#include "engine/physics/detail/ProxyTable.h"

namespace engine {

using detail::PhysicsAccess;

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e) {
        spareExits.reserve(kSpareExitLists);
        for (size_t i = 0; i < kSpareExitLists; ++i) spareExits.emplace_back().reserve(kExitRoom);
    }
    Engine& engine;
    detail::BulletWorld bullet;
    detail::ProxyTable table{bullet};
    detail::ContactTracker tracker;
    detail::PhysicsQueries queries;
    uint64_t nextId = 1;
    bool shutdown = false;
    bool aabbsDirty = false;
    // Lists for the exits of colliders leaving the world, kept for reuse; one is taken out for
    // each removal under way (an exit's callback may remove another collider).
    static constexpr size_t kSpareExitLists = 4, kExitRoom = 16;
    std::vector<std::vector<detail::ContactTracker::Exit>> spareExits;

    std::vector<detail::ContactTracker::Exit> TakeExitList() {
        if (spareExits.empty()) return {};
        auto list = std::move(spareExits.back());
        spareExits.pop_back();
        return list;
    }
    void KeepExitList(std::vector<detail::ContactTracker::Exit>&& list) {
        list.clear();
        if (spareExits.size() < kSpareExitLists) spareExits.push_back(std::move(list));
    }

    void Sync(float dt, bool beforeStep) {
        if (table.SyncColliders()) aabbsDirty = true;
        table.RebuildStaleBodies(dt);
        const auto& polls = table.bodyPolls();
        for (size_t i = 0; i < polls.size(); ++i) {
            if (i + 2 < polls.size()) {
                __builtin_prefetch(polls[i + 2].proxy);
                __builtin_prefetch(polls[i + 2].rb);
            }
            if (detail::BodyMotion::Push(*polls[i].proxy, bullet, dt, beforeStep)) aabbsDirty = true;
        }
    }
    void SyncForQuery() {
        Sync(static_cast<float>(engine.fixedDeltaTime()), false);
        if (aabbsDirty) bullet.UpdateAabbs();
        aabbsDirty = false;
    }
    bool HitTriggers(QueryTriggerInteraction q, bool global) const {
        return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
    }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    if (w.shutdown) return;
    w.Sync(dt, true);
    w.bullet.Step(dt);
    for (const auto& b : w.table.bodies()) detail::BodyMotion::Pull(*b);
    w.table.PlaceBodyTriggers();
    w.bullet.RefreshBroadphase();
    w.aabbsDirty = false;
    w.tracker.Gather(w.table.shapesRevision(), w.bullet);
    w.tracker.Deliver();
}

// The engine is going away: objects are torn down after this, and hear no more callbacks.
void PhysicsWorld::Shutdown() { impl_->shutdown = true; }

Vector3 PhysicsWorld::gravity() const { return impl_->bullet.gravity; }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->bullet.gravity = g; }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (impl_->bullet.Ignored(layer1, layer2) == ignore) return;
    impl_->bullet.SetIgnore(layer1, layer2, ignore);
    // Existing broadphase pairs were filtered with the old matrix.
    impl_->table.MarkAllStale();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const { return impl_->bullet.Ignored(layer1, layer2); }

void PhysicsWorld::SyncTransforms() { impl_->SyncForQuery(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    impl_->SyncForQuery();
    return impl_->queries.Nearest(impl_->bullet, origin, direction, maxDistance, layerMask,
                                  impl_->HitTriggers(triggers, queriesHitTriggers));
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction triggers) {
    impl_->SyncForQuery();
    impl_->queries.All(impl_->bullet, origin, direction, maxDistance, layerMask,
                       impl_->HitTriggers(triggers, queriesHitTriggers), results);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    impl_->SyncForQuery();
    impl_->queries.Sphere(impl_->bullet, center, radius, layerMask, impl_->HitTriggers(triggers, queriesHitTriggers),
                          results);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.colliders = static_cast<int>(impl_->table.colliders().size());
    s.bodies = static_cast<int>(impl_->table.bodies().size());
    s.triggerPairs = impl_->tracker.triggerPairs();
    s.collisionPairs = impl_->tracker.collisionPairs();
    s.triggerCandidates = impl_->tracker.candidates();
    return s;
}

void PhysicsWorld::Add(Collider& c) {
    if (PhysicsAccess::Proxy(c)) return;
    uint64_t& id = PhysicsAccess::Id(c);
    if (id == 0) id = impl_->nextId++;
    PhysicsAccess::Proxy(c) = &impl_->table.AddCollider(c, id);
}

void PhysicsWorld::Remove(Collider& c) {
    detail::ColliderProxy* p = PhysicsAccess::Proxy(c);
    if (!p) return;
    auto exits = impl_->TakeExitList();
    impl_->tracker.TakePairsOf(*p, exits);
    PhysicsAccess::Proxy(c) = nullptr;
    impl_->table.RemoveCollider(*p);
    if (!impl_->shutdown) detail::ContactTracker::DeliverExits(exits, true);
    impl_->KeepExitList(std::move(exits));
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (PhysicsAccess::Proxy(rb)) return;
    uint64_t& id = PhysicsAccess::Id(rb);
    if (id == 0) id = impl_->nextId++;
    PhysicsAccess::Proxy(rb) = &impl_->table.AddBody(rb, id);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    detail::BodyProxy* b = PhysicsAccess::Proxy(rb);
    if (!b) return;
    PhysicsAccess::Proxy(rb) = nullptr;
    impl_->table.RemoveBody(*b);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    const detail::BodyProxy* b = PhysicsAccess::Proxy(rb);
    return b && !b->stale && detail::BodyMotion::Sleeping(*b);
}

}  // namespace engine
