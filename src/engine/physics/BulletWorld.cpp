#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cstring>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/physics/detail/BulletAllocator.h"
#include "engine/core/LibraryTime.h"

namespace engine::detail {

namespace {

const BodyProxy* BodyOf(const ObjectProxy& p) {
    if (p.kind == ObjectProxy::Kind::Body) return static_cast<const BodyProxy*>(&p);
    return static_cast<const ColliderProxy&>(p).body;
}

// Triggers are tested exactly by the contact tracker, so Bullet never builds contact manifolds
// for them in its step. During an exact test (a trigger or a query probe against one object)
// every pair is wanted: some of Bullet's pair tests ask the dispatcher first and would otherwise
// skip a sleeping body or a trigger.
class SolidDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool exactTests = false;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (exactTests) return true;
        if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
            b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// The step's pair walk calls this for every broadphase pair. A pair with a trigger's ghost (the
// only objects in the sensor group) gets no narrowphase. Which kind a pair is stays for its life:
// it is worked out from the groups of its broadphase proxies the first time, and marked in the
// pair's user field (null when the cache makes a pair, and carried along when the cache moves
// it), so that a step reads neither the proxies nor the objects of a trigger's pairs again.
char gTriggerPair = 0, gSolidPair = 0;  // the marks: their addresses

void SolidNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    void* mark = pair.m_internalInfo1;
    if (mark != &gTriggerPair && mark != &gSolidPair) {
        const int groups = pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup;
        mark = (groups & btBroadphaseProxy::SensorTrigger) ? &gTriggerPair : &gSolidPair;
        pair.m_internalInfo1 = mark;
    }
    if (mark == &gTriggerPair && !static_cast<SolidDispatcher&>(dispatcher).exactTests) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletWorld& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && world_.MayPair(*a, *b);
    }

private:
    const BulletWorld& world_;
};

template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether the body's placement and velocities are those its last still derivation left.
bool Unchanged(const btRigidBody& body, const BodyProxy::StillState& still, btScalar step) {
    return step == still.step && Same(body.getWorldTransform(), still.at) &&
           Same(body.getInterpolationWorldTransform(), still.at) && Same(body.getLinearVelocity(), still.linear) &&
           Same(body.getAngularVelocity(), still.angular) && Same(body.getInterpolationLinearVelocity(), still.linear) &&
           Same(body.getInterpolationAngularVelocity(), still.angular);
}

// Bounds are refreshed only where they can have changed: statics and triggers when they are placed
// (BulletWorld::Move), bodies moved by code when the sync marks them, and every awake dynamic body
// after a step; and the broadphase tree is collided once a step, after it. (Bullet's own step walks
// every object in the world, static or not, and collides again before its narrowphase. New pairs
// need no collide pass: the broadphase adds them as soon as a bound moves.)
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    bool afterStep = false;
    void computeOverlappingPairs() override {
        if (afterStep) btDiscreteDynamicsWorld::computeOverlappingPairs();
    }
    // Bullet derives each awake kinematic body's velocities from where it was placed since the
    // last step. A body that stands still gets the same velocities every step (a rotation's
    // difference with itself, to the last bit), so those are kept rather than derived again.
    // When nothing that can change them happened to it since (see BodyProxy::kinematicChanges),
    // not even the body's own state is read again.
    std::vector<BodyProxy*> kinematic;  // the kinematic bodies in the world, in no special order
    void saveKinematicState(btScalar timeStep) override {
        for (size_t i = 0; i < kinematic.size(); ++i) {
            if (i + 4 < kinematic.size()) __builtin_prefetch(&kinematic[i + 4]->still);
            BodyProxy& b = *kinematic[i];
            BodyProxy::StillState& still = b.still;
            if (still.valid && still.changes == b.kinematicChanges && still.step == timeStep) continue;
            btRigidBody* body = b.body.get();
            if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            still.changes = b.kinematicChanges;
            if (still.valid && Unchanged(*body, still, timeStep)) continue;
            const bool standing = Same(body->getInterpolationWorldTransform(), body->getWorldTransform());
            body->saveKinematicState(timeStep);
            still.valid = standing && timeStep != btScalar(0);
            if (still.valid) {
                still.step = timeStep;
                still.at = body->getWorldTransform();
                still.linear = body->getLinearVelocity();
                still.angular = body->getAngularVelocity();
            }
        }
    }
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            auto* proxy = static_cast<BodyProxy*>(ProxyOf(body));
            const bool moved = afterStep ? !body->isKinematicObject() && body->isActive() : proxy->boundsDirty;
            if (!moved) continue;
            proxy->boundsDirty = false;
            updateSingleAabb(body);
        }
    }
};

// A body's compound may hold colliders on different layers: each child pair is filtered again.
// Shapes without a proxy (query probes) pass.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderProxy* a = ColliderOf(s0);
    const ColliderProxy* b = ColliderOf(s1);
    return !a || !b || (a->collidesWith & b->layerBits) != 0;
}

// The trigger of a pair's side: a ghost whose proxy is a trigger's.
ColliderProxy* TriggerOf(const btCollisionObject* o) {
    if (o->getInternalType() != btCollisionObject::CO_GHOST_OBJECT) return nullptr;
    ObjectProxy* p = ProxyOf(o);
    return p && p->kind == ObjectProxy::Kind::Trigger ? static_cast<ColliderProxy*>(p) : nullptr;
}

}  // namespace

// Room for the trigger pairs of a busy level from the start.
GhostPairs::GhostPairs() {
    pairs_.reserve(512);
    Reindex(1024);
}

size_t GhostPairs::Hash(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    if (b < a) std::swap(a, b);
    uint64_t x = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    x ^= (reinterpret_cast<uintptr_t>(b) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(x ^ (x >> 31));
}

size_t GhostPairs::SlotOf(const btBroadphaseProxy* a, const btBroadphaseProxy* b) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = Hash(a, b) & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Pair& p = pairs_[slots_[slot] - 1];
        if ((p.ghostBounds == a && p.otherBounds == b) || (p.ghostBounds == b && p.otherBounds == a)) break;
    }
    return slot;
}

void GhostPairs::Reindex(size_t capacity) {
    slots_.assign(capacity, 0);
    for (size_t i = 0; i < pairs_.size(); ++i)
        slots_[SlotOf(pairs_[i].ghostBounds, pairs_[i].otherBounds)] = static_cast<uint32_t>(i + 1);
}

// Frees the slot, moving back the entries after it that would no longer be found past the gap.
void GhostPairs::EraseSlot(size_t slot) {
    const size_t mask = slots_.size() - 1;
    size_t hole = slot;
    for (size_t j = (slot + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
        const Pair& p = pairs_[slots_[j] - 1];
        const size_t home = Hash(p.ghostBounds, p.otherBounds) & mask;
        // It stays when its home lies (cyclically) after the hole and up to where it is.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = 0;
}

btBroadphasePair* GhostPairs::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    btGhostPairCallback::addOverlappingPair(proxy0, proxy1);
    auto* o0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
    ColliderProxy* t0 = TriggerOf(o0);
    ColliderProxy* t1 = TriggerOf(o1);
    if (!t0 && !t1) return nullptr;
    // The trigger that tests: the only one, or the one with the lower id.
    const bool first = t0 && (!t1 || t0->id < t1->id);
    Pair p;
    p.trigger = first ? t0 : t1;
    p.ghost = first ? o0 : o1;
    p.other = first ? o1 : o0;
    p.otherProxy = ProxyOf(p.other);
    p.ghostBounds = first ? proxy0 : proxy1;
    p.otherBounds = first ? proxy1 : proxy0;
    if (!p.otherProxy) return nullptr;
    p.ghostShape = p.ghost->getCollisionShape();
    p.otherShape = p.other->getCollisionShape();
    p.otherKind = p.otherProxy->kind;
    p.otherCompound = p.otherShape && p.otherShape->isCompound();
    if (slots_[SlotOf(proxy0, proxy1)] != 0) return nullptr;  // told twice
    if ((pairs_.size() + 1) * 2 > slots_.size()) Reindex(slots_.size() * 2);
    pairs_.push_back(p);
    slots_[SlotOf(proxy0, proxy1)] = static_cast<uint32_t>(pairs_.size());
    return nullptr;
}

void* GhostPairs::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    btGhostPairCallback::removeOverlappingPair(proxy0, proxy1, dispatcher);
    const size_t slot = SlotOf(proxy0, proxy1);
    if (slots_[slot] == 0) return nullptr;
    const size_t index = slots_[slot] - 1;
    EraseSlot(slot);
    if (index + 1 != pairs_.size()) {
        const Pair& last = pairs_.back();
        slots_[SlotOf(last.ghostBounds, last.otherBounds)] = static_cast<uint32_t>(index + 1);
        pairs_[index] = last;
    }
    pairs_.pop_back();
    return nullptr;
}

BulletWorld::BulletWorld() {
    // Links the library's recycling allocator in (it installs itself before main).
    static_cast<void>(bullet_allocator::Installed());
    bullet_allocator::Reserve();
    collides_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<SolidDispatcher>(config_.get());
    dispatcher_->setNearCallback(&SolidNearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    static_cast<StepWorld&>(*world_).kinematic.reserve(256);  // a busy level's, from the start
    ghostPairs_ = std::make_unique<GhostPairs>();
    filter_ = std::make_unique<PairFilter>(*this);
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    cache->setInternalGhostPairCallback(ghostPairs_.get());
    cache->setOverlapFilterCallback(filter_.get());
    // Bounds cover where a body is, not where it is predicted to go: after each step the world
    // refreshes them from the final placements (for exact trigger candidates), and the next
    // step's own refresh then finds nothing moved, so each body costs one broadphase update.
    world_->getDispatchInfo().m_useContinuous = false;
    // A moving body's broadphase box is stretched ahead of it by half its size, so the tree is
    // re-fitted every few steps rather than every step (candidates stay a superset: triggers are
    // tested exactly against the true bounds).
    broadphase_->setVelocityPrediction(1.0f);
    world_->setGravity(btVector3(0, 0, 0));  // every body carries its own gravity
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

BulletWorld::~BulletWorld() {
    // Anything still in the world belongs to its owners; only detach it.
    auto& objects = world_->getCollisionObjectArray();
    while (objects.size() > 0) world_->removeCollisionObject(objects[objects.size() - 1]);
}

uint32_t BulletWorld::CollidesWith(int layer) const {
    return layer < 0 || layer > 31 ? 0u : collides_[static_cast<size_t>(layer)];
}

void BulletWorld::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int row, int col) {
        uint32_t bit = LayerMask::Bit(col);
        auto& r = collides_[static_cast<size_t>(row)];
        r = ignore ? (r & ~bit) : (r | bit);
    };
    set(a, b);
    set(b, a);
}

bool BulletWorld::Ignored(int a, int b) const { return (CollidesWith(a) & LayerMask::Bit(b)) == 0; }

bool BulletWorld::BitsCollide(uint32_t a, uint32_t b) const {
    for (uint32_t rest = a; rest; rest &= rest - 1) {
        int layer = __builtin_ctz(rest);
        if (collides_[static_cast<size_t>(layer)] & b) return true;
    }
    return false;
}

// The pairing rules, as the usual platform has them:
// - a trigger pairs with any other collider, trigger or solid, when at least one of the two
//   moves with a body; two static colliders never pair, nor two colliders of the same body;
// - two solids pair only when at least one is on a dynamic (non-kinematic) body;
// - and in every case their layers must collide in the matrix.
bool BulletWorld::MayPair(const ObjectProxy& a, const ObjectProxy& b) const {
    const BodyProxy* ba = BodyOf(a);
    const BodyProxy* bb = BodyOf(b);
    if (!ba && !bb) return false;
    if (ba == bb) return false;
    const bool trigger = a.kind == ObjectProxy::Kind::Trigger || b.kind == ObjectProxy::Kind::Trigger;
    if (!trigger && !(ba && ba->dynamic()) && !(bb && bb->dynamic())) return false;
    return BitsCollide(a.layerBits, b.layerBits);
}

void BulletWorld::AddStatic(ColliderProxy& p, const btTransform& where) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.shape.get());
    obj->setWorldTransform(where);
    ++p.placements;
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    obj->setUserPointer(static_cast<ObjectProxy*>(&p));
    LibraryTime::Scope timed(Library::Physics);
    world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    obj->setActivationState(ISLAND_SLEEPING);
    p.object = std::move(obj);
}

void BulletWorld::AddTrigger(ColliderProxy& p, const btTransform& where) {
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionShape(p.shape.get());
    ghost->setWorldTransform(where);
    ++p.placements;
    // Kinematic or static for Bullet's islands: a trigger is never simulated, only placed.
    const int moving = p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | moving);
    ghost->setUserPointer(static_cast<ObjectProxy*>(&p));
    LibraryTime::Scope timed(Library::Physics);
    world_->addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    ghost->setActivationState(ISLAND_SLEEPING);
    p.object = std::move(ghost);
}

void BulletWorld::FitBodies(size_t bodies) {
    auto& kinematic = static_cast<StepWorld&>(*world_).kinematic;
    if (kinematic.capacity() < bodies) kinematic.reserve(bodies);
}

void BulletWorld::AddBody(BodyProxy& b) {
    const int group = b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    LibraryTime::Scope timed(Library::Physics);
    world_->addRigidBody(b.body.get(), group, btBroadphaseProxy::AllFilter);
    b.body->setGravity(ToBt(b.appliedGravity));
    b.inWorld = true;
    if (b.kinematic) static_cast<StepWorld&>(*world_).kinematic.push_back(&b);
}

void BulletWorld::RemoveObject(std::unique_ptr<btCollisionObject>& object) {
    if (!object) return;
    LibraryTime::Scope timed(Library::Physics);
    world_->removeCollisionObject(object.get());
    object.reset();
}

void BulletWorld::RemoveBody(BodyProxy& b) {
    if (!b.inWorld) return;
    LibraryTime::Scope timed(Library::Physics);
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    std::erase(static_cast<StepWorld&>(*world_).kinematic, &b);
}

void BulletWorld::Move(btCollisionObject& object, const btTransform& where) {
    object.setWorldTransform(where);
    if (ObjectProxy* p = ProxyOf(&object)) ++p->placements;
    LibraryTime::Scope timed(Library::Physics);
    world_->updateSingleAabb(&object);
}

BulletWorld::ExactTests::ExactTests(BulletWorld& w) : world_(w) {
    static_cast<SolidDispatcher&>(*w.dispatcher_).exactTests = true;
}
BulletWorld::ExactTests::~ExactTests() { static_cast<SolidDispatcher&>(*world_.dispatcher_).exactTests = false; }

void BulletWorld::Step(float dt) {
    FrameProfile::Scope timed(Work::BulletStep);
    world_->stepSimulation(dt, 1, dt);
    // Every manifold the solver saw is still here (pairs are only dropped after the step).
    if (static_cast<StepWorld&>(*world_).kinematic.empty()) return;
    for (int m = 0; m < dispatcher_->getNumManifolds(); ++m) {
        const btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
        for (const btCollisionObject* o : {man->getBody0(), man->getBody1()})
            if (ObjectProxy* p = ProxyOf(o); p && p->kind == ObjectProxy::Kind::Body)
                if (auto* b = static_cast<BodyProxy*>(p); b->kinematic) ++b->kinematicChanges;
    }
}

void BulletWorld::UpdateAabbs() {
    LibraryTime::Scope timed(Library::Physics);
    world_->updateAabbs();
}

// The step's own pass over the broadphase (bounds, then pairs) is skipped inside the step and run
// here, once the bodies are where the step left them: the library's work for the step, booked so.
void BulletWorld::RefreshBroadphase() {
    FrameProfile::Scope timed(Work::BulletPairs);
    auto& w = static_cast<StepWorld&>(*world_);
    w.afterStep = true;
    w.updateAabbs();
    w.computeOverlappingPairs();
    w.afterStep = false;
}

}  // namespace engine::detail
