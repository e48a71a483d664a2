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

struct RawHit {
    ColliderProxy* collider;
    float fraction;
    Vector3 normal;
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool hitTriggers;
    std::vector<RawHit> hits;
    RayCollector(uint32_t m, bool t) : mask(m), hitTriggers(t) {}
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
    std::vector<ColliderProxy*> found;
    OverlapCollector(const btCollisionObject* p, uint32_t m, bool t) : probe(p), mask(m), hitTriggers(t) {}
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
}  // namespace

std::vector<RaycastHit> PhysicsQueries::Ray(BulletWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers, bool all) {
    const Vector3 dir = direction.normalized();
    const float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
    if (dir == Vector3{} || !(length > 0.f)) return {};
    RayCollector cb(layerMask, hitTriggers);
    {
        LibraryTime::Scope timed(Library::Physics);
        world.world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    }
    // A ray that starts inside a collider does not hit it.
    std::erase_if(cb.hits, [&](const RawHit& h) {
        return (h.collider->collider->ClosestPoint(origin) - origin).sqrMagnitude() < 1e-10f;
    });
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    // One hit per collider (a ray may cross a shape twice).
    std::vector<RaycastHit> out;
    std::vector<const ColliderProxy*> seen;
    for (const RawHit& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(MakeHit(h, origin, dir, length));
        if (!all) break;
    }
    return out;
}

std::vector<Collider*> PhysicsQueries::Sphere(BulletWorld& world, Vector3 center, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(&probe, layerMask, hitTriggers);
    {
        BulletWorld::ExactTests exact(world);
        LibraryTime::Scope timed(Library::Physics);
        world.world().contactTest(&probe, cb);
    }
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderProxy* c : cb.found) out.push_back(c->collider);
    return out;
}

}  // namespace engine::detail
