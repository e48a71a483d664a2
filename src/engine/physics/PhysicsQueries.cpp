#include "engine/physics/detail/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LibraryTime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeMath.h"

namespace engine::detail {

namespace {
// An unlimited ray stops here; levels are far smaller.
constexpr float kLongestRay = 100000.f;

bool Wanted(const ObjectProxy* o, uint32_t mask, bool hitTriggers) {
    if (!o) return false;
    if (o->kind == ObjectProxy::Kind::Trigger && !hitTriggers) return false;
    return (o->layerBits & mask) != 0;
}

bool Wanted(const ColliderProxy* c, uint32_t mask, bool hitTriggers) {
    return c && (c->layerBits & mask) != 0 && (hitTriggers || !c->isTrigger);
}

using RawHit = PhysicsQueries::RawHit;

struct RayCollector final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    std::vector<RawHit>& hits;
    RayCollector(uint32_t m, bool t, std::vector<RawHit>& out) : mask(m), hitTriggers(t), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ObjectProxy* o = ProxyOf(r.m_collisionObject);
        ColliderProxy* c = nullptr;
        if (o && o->kind == ObjectProxy::Kind::Body) {
            auto* b = static_cast<BodyProxy*>(o);
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            if (child >= 0 && static_cast<size_t>(child) < b->solids.size()) c = b->solids[static_cast<size_t>(child)];
        } else if (o) {
            c = static_cast<ColliderProxy*>(o);
        }
        if (Wanted(c, mask, hitTriggers)) {
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({c, r.m_hitFraction, FromBt(n).normalized()});
        }
        return m_closestHitFraction;  // keep every hit along the ray
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    bool hitTriggers;
    std::vector<ColliderProxy*>& found;
    OverlapCollector(const btCollisionObject* p, uint32_t m, bool t, std::vector<ColliderProxy*>& out)
        : probe(p), mask(m), hitTriggers(t), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, hitTriggers);
    }
    // Bullet also reports near misses with a small positive distance: only touching counts.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.f) return 0.f;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderProxy* c = ColliderOf(other->getCollisionShape());
        if (Wanted(c, mask, hitTriggers)) found.push_back(c);
        return 0.f;
    }
};

RaycastHit MakeHit(const RawHit& h, Vector3 origin, Vector3 dir, float length) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = h.normal;
    hit.collider = h.collider->collider;
    hit.rigidbody = h.collider->body ? h.collider->body->rb : nullptr;
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
    return hit;
}

// An unlimited ray is cut to the longest one.
float RayLength(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay; }
}  // namespace

// Room for the answers of a busy spot from the start, so that the buffers do not grow (each
// growth an allocation) while the game plays.
PhysicsQueries::PhysicsQueries() {
    constexpr size_t kRoom = 256;
    rawHits_.reserve(kRoom);
    seen_.reserve(kRoom);
    // A sphere's contacts name a collider once per touching point: room for a whole wave
    // bunched around the player, several times over.
    constexpr size_t kContactRoom = 4096;
    found_.reserve(kContactRoom);
}

bool PhysicsQueries::Cast(BulletWorld& world, Vector3 origin, Vector3 dir, float length, uint32_t layerMask,
                          bool hitTriggers) {
    rawHits_.clear();
    if (dir == Vector3{} || !(length > 0.f)) return false;
    RayCollector cb(layerMask, hitTriggers, rawHits_);
    {
        LibraryTime::Scope timed(Library::Physics);
        world.world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    }
    // A ray that starts inside a collider does not hit it.
    std::erase_if(rawHits_, [&](const RawHit& h) {
        return (h.collider->collider->ClosestPoint(origin) - origin).sqrMagnitude() < 1e-10f;
    });
    std::sort(rawHits_.begin(), rawHits_.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    return true;
}

std::optional<RaycastHit> PhysicsQueries::Nearest(BulletWorld& world, Vector3 origin, Vector3 direction,
                                                  float maxDistance, uint32_t layerMask, bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    const float length = RayLength(maxDistance);
    if (!Cast(world, origin, dir, length, layerMask, hitTriggers) || rawHits_.empty()) return std::nullopt;
    return MakeHit(rawHits_.front(), origin, dir, length);
}

void PhysicsQueries::All(BulletWorld& world, Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                         bool hitTriggers, std::vector<RaycastHit>& out) {
    const Vector3 dir = direction.normalized();
    const float length = RayLength(maxDistance);
    out.clear();
    if (!Cast(world, origin, dir, length, layerMask, hitTriggers)) return;
    // One hit per collider (a ray may cross a shape twice).
    if (out.capacity() < rawHits_.size()) out.reserve(std::max(rawHits_.size(), 2 * out.capacity()));
    seen_.clear();
    for (const RawHit& h : rawHits_) {
        if (std::find(seen_.begin(), seen_.end(), h.collider) != seen_.end()) continue;
        seen_.push_back(h.collider);
        out.push_back(MakeHit(h, origin, dir, length));
    }
}

void PhysicsQueries::Sphere(BulletWorld& world, Vector3 center, float radius, uint32_t layerMask, bool hitTriggers,
                            std::vector<Collider*>& out) {
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    found_.clear();
    OverlapCollector cb(&probe, layerMask, hitTriggers, found_);
    {
        BulletWorld::ExactTests exact(world);
        LibraryTime::Scope timed(Library::Physics);
        world.world().contactTest(&probe, cb);
    }
    std::sort(found_.begin(), found_.end(), [](auto* a, auto* b) { return a->id < b->id; });
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    out.clear();
    // A kept list grows as a vector grows (doubling), so that answers just larger than the
    // last largest do not each take it to the heap again.
    if (out.capacity() < found_.size()) out.reserve(std::max(found_.size(), 2 * out.capacity()));
    for (ColliderProxy* c : found_) out.push_back(c->collider);
}

}  // namespace engine::detail
