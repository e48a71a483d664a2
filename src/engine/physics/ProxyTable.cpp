#include "engine/physics/detail/ProxyTable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyMotion.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine::detail {

namespace {

// The nearest registered body on the collider's object or an ancestor.
BodyProxy* FindBody(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (BodyProxy* b = PhysicsAccess::Proxy(*rb)) return b;
    return nullptr;
}

bool Erase(std::vector<ColliderProxy*>& list, const ColliderProxy* p) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Room taken with the table, for the colliders and bodies of a busy level.
constexpr size_t kColliderRoom = 512, kBodyRoom = 256, kScratchRoom = 64;
}  // namespace

ProxyTable::ProxyTable(BulletWorld& world)
    : world_(world), colliderStock_(kColliderRoom / 2), bodyStock_(kBodyRoom / 2), placementStock_(kColliderRoom / 2) {
    colliders_.reserve(kColliderRoom);
    triggers_.reserve(kColliderRoom / 2);
    bodies_.reserve(kBodyRoom);
    collidersBelow_.reserve(kScratchRoom);
    colliderNotices_.Fit(kColliderRoom);
    bodyNotices_.Fit(kBodyRoom);
    dynamic_.Fit(kBodyRoom);
    riders_.Fit(kBodyRoom);
    visiting_.Fit(kColliderRoom);
}

// The physics world is the only watcher of transforms, so a transform's watcher is one of this
// table's placements. Placements are kept for reuse: objects coming and going allocate nothing
// once the table has had as many at once.
void ProxyTable::Watch(Transform& t, ObjectProxy& user) {
    auto* placement = static_cast<Placement*>(t.watcher());
    if (!placement) {
        placement = placementStock_.Take();
        placement->transform = &t;
        t.SetWatcher(placement);
    }
    placement->Add(&user);
    user.moved = user.rideMoved = true;  // read at the next sync whatever its transform did before
    user.Notice();
}

void ProxyTable::Unwatch(Transform& t, const ObjectProxy& user) {
    auto* placement = static_cast<Placement*>(t.watcher());
    if (!placement) return;
    placement->Remove(&user);
    if (!placement->empty()) return;
    t.SetWatcher(nullptr);
    placement->transform = nullptr;
    placementStock_.Give(placement);
}

ProxyTable::~ProxyTable() {
    placementStock_.ForEachMade([](Placement& placement) {
        if (placement.transform) placement.transform->SetWatcher(nullptr);
    });
    for (BodyProxy* b : bodies_) {
        PhysicsAccess::Proxy(*b->rb) = nullptr;
        world_.RemoveBody(*b);
    }
    bodies_.clear();
    for (ColliderProxy* p : colliders_) {
        PhysicsAccess::Proxy(*p->collider) = nullptr;
        world_.RemoveObject(p->object);
    }
    colliders_.clear();
}

ColliderProxy& ProxyTable::AddCollider(Collider& c, uint64_t id) {
    ColliderProxy* p = colliderStock_.Take();
    p->collider = &c;
    p->transform = c.transform();
    p->owner = c.gameObject();
    p->id = id;
    p->shapeKind = ShapeBuilder::KindOf(c);
    p->slot = static_cast<uint32_t>(colliders_.size());
    p->notices = &colliderNotices_;
    colliders_.push_back(p);
    colliderNotices_.Fit(colliders_.size());
    // The trigger list never holds more than every collider: it grows with the table, as
    // colliders are made, and not when one turns into a trigger in play.
    if (triggers_.capacity() < colliders_.capacity()) triggers_.reserve(colliders_.capacity());
    Watch(*p->transform, *p);
    return *p;
}

BodyProxy& ProxyTable::AddBody(Rigidbody& rb, uint64_t id) {
    BodyProxy* b = bodyStock_.Take();
    b->kind = ObjectProxy::Kind::Body;
    b->rb = &rb;
    b->transform = rb.transform();
    b->owner = rb.gameObject();
    b->id = id;
    b->slot = static_cast<uint32_t>(bodies_.size());
    b->notices = &bodyNotices_;
    bodies_.push_back(b);
    bodyNotices_.Fit(bodies_.size());
    world_.FitBodies(bodies_.capacity());
    dynamic_.Fit(bodies_.size());
    riders_.Fit(bodies_.size());
    Watch(*b->transform, *b);
    // Colliders below the new body may move with it now.
    rb.gameObject()->GetComponentsInChildren<Collider>(collidersBelow_, true);
    for (Collider* c : collidersBelow_)
        if (ColliderProxy* p = PhysicsAccess::Proxy(*c)) {
            p->attachmentDirty = true;
            p->Notice();
        }
    collidersBelow_.clear();
    return *b;
}

void ProxyTable::RemoveCollider(ColliderProxy& p) {
    ++shapesRevision_;
    Erase(triggers_, &p);
    Detach(p);
    world_.RemoveObject(p.object);
    Unwatch(*p.transform, p);
    if (p.notices == &colliderNotices_) {
        Unlist(colliders_, colliderNotices_, p);
        // Back to a new proxy's state; its shape goes now, as it went with the proxy before.
        p = ColliderProxy{};
        colliderStock_.Give(&p);
    }
}

void ProxyTable::RemoveBody(BodyProxy& b) {
    ++shapesRevision_;
    world_.RemoveBody(b);
    for (auto* list : {&b.solids, &b.triggers})
        for (ColliderProxy* p : *list) {
            p->body = nullptr;
            p->stale = true;
            p->attachmentDirty = true;
            p->Notice();
        }
    Unwatch(*b.transform, b);
    if (b.notices == &bodyNotices_) {
        dynamic_.Erase(b.slot);
        riders_.Erase(b.slot);
        Unlist(bodies_, bodyNotices_, b);
        // Its Bullet objects go as they went with the proxy before (the shape, then the body);
        // the rest goes back to a new proxy's state, the lists keeping their room.
        b.shape.reset();
        b.body.reset();
        b = BodyProxy(std::move(b.solids), std::move(b.triggers));
        bodyStock_.Give(&b);
    }
}

void ProxyTable::MarkAllStale() {
    ++shapesRevision_;
    for (auto& p : colliders_) p->stale = true;
    colliderNotices_.MarkAll(colliders_.size());
}

void ProxyTable::NoticeEverything() {
    colliderNotices_.MarkAll(colliders_.size());
    NoticeAllBodies();
}

// (The world's gravity or the step's length changed: no body's settings are as seen any more.)
void ProxyTable::NoticeAllBodies() {
    for (BodyProxy* b : bodies_) b->settingsSeen = false;
    bodyNotices_.MarkAll(bodies_.size());
}

template <class P>
void ProxyTable::Unlist(std::vector<P*>& list, Notices& notices, P& p) {
    const uint32_t slot = p.slot;
    assert(slot < list.size() && list[slot] == &p);
    list.erase(list.begin() + slot);
    notices.Erase(slot);
    for (size_t k = slot; k < list.size(); ++k) list[k]->slot = static_cast<uint32_t>(k);
    p.notices = nullptr;
}

void ProxyTable::Attach(ColliderProxy& p, BodyProxy& b) {
    p.body = &b;
    if (p.isTrigger) {
        b.triggers.push_back(&p);
        KeepRiders(b);
    } else {
        b.solids.push_back(&p);
        Unbuild(b);
    }
}

void ProxyTable::Detach(ColliderProxy& p) {
    BodyProxy* b = p.body;
    if (!b) return;
    if (Erase(b->solids, &p)) Unbuild(*b);
    if (Erase(b->triggers, &p)) KeepRiders(*b);
    p.body = nullptr;
}

void ProxyTable::Unbuild(BodyProxy& b) {
    ++shapesRevision_;
    world_.RemoveBody(b);
    b.shape.reset();
    b.single = nullptr;
    b.stale = true;
    b.Notice();
}

bool ProxyTable::NeedsResolve(const ColliderProxy& p) const {
    const Transform* t = p.transform;
    if (p.attachmentDirty || t->parent() != p.parentSeen) return true;
    // A collider whose object was moved out from under its body (through an ancestor).
    return p.body && p.body->transform != t && !t->IsChildOf(p.body->transform);
}

void ProxyTable::Resolve(ColliderProxy& p) {
    p.attachmentDirty = false;
    p.parentSeen = p.transform->parent();
    BodyProxy* nb = FindBody(*p.collider);
    if (nb == p.body) return;
    Detach(p);
    if (nb) Attach(p, *nb);
    p.stale = true;
}

bool ProxyTable::FieldsChanged(const ColliderProxy& p, const Collider& c, const GameObject& owner) {
    return c.isTrigger != p.isTrigger || owner.layer != p.layer || !ShapeBuilder::FieldsAre(c, p.key);
}

bool ProxyTable::Changed(const ColliderProxy& p) const {
    const Collider& c = *p.collider;
    return c.isTrigger != p.isTrigger || p.owner->layer != p.layer || !ShapeBuilder::KeyIs(c, p.key, *p.transform);
}

Pose ProxyTable::RelativePose(ColliderProxy& p) const {
    const Transform* own = p.transform;
    const Transform* bodyT = p.body->transform;
    if (own == bodyT) return {};
    p.bodySeen = ShapeBuilder::PoseOf(*bodyT);
    p.ownSeen = ShapeBuilder::PoseOf(*own);
    const Pose& b = p.bodySeen;
    const Pose& c = p.ownSeen;
    Quaternion inv = b.rotation.inverse();
    return {inv * (c.position - b.position), (inv * c.rotation).normalized()};
}

void ProxyTable::Rebuild(ColliderProxy& p) {
    ++shapesRevision_;
    Collider& c = *p.collider;
    BodyProxy* body = p.body;
    Detach(p);
    if (p.ownsObject() && p.kind == ObjectProxy::Kind::Trigger) Erase(triggers_, &p);
    world_.RemoveObject(p.object);
    p.key = ShapeBuilder::ReadKey(c, p.shapeKind, *p.transform);
    p.layer = p.owner->layer;
    p.isTrigger = c.isTrigger;
    p.layerBits = LayerMask::Bit(p.layer);
    p.collidesWith = world_.CollidesWith(p.layer);
    p.shape = ShapeBuilder::Make(p.key);
    p.shape->setUserPointer(&p);
    p.childIndex = -1;
    if (body) Attach(p, *body);
    if (p.isTrigger || !body) {
        p.kind = p.isTrigger ? ObjectProxy::Kind::Trigger : ObjectProxy::Kind::Static;
        p.pose = ShapeBuilder::PoseOf(*p.transform);
        const btTransform where = ShapeBuilder::Place(p.pose, p.key);
        if (p.isTrigger) {
            world_.AddTrigger(p, where);
            triggers_.push_back(&p);
        } else {
            world_.AddStatic(p, where);
        }
    } else {
        p.kind = ObjectProxy::Kind::Static;  // reached through its body's compound, never directly
        p.pose = RelativePose(p);
    }
    p.stale = false;
}

// The colliders marked since the last sync, in the order of the list: one whose transform may
// have moved, whose attachment or shape is due, or whose settings differ from its key gets its
// work done (the work on one collider never changes what the look at another finds). Any other
// was marked for a write that left it as it was. A setting that is not a number never equals
// itself: such a collider's shape is rebuilt at every sync, so it stays marked.
bool ProxyTable::SyncColliders() {
    colliderNotices_.TakeInto(visiting_);
    bool boundsMoved = false;
    visiting_.ForEach([&](uint32_t i) {
        ColliderProxy& p = *colliders_[i];
        const bool flagged = p.moved | p.attachmentDirty | p.stale;
        if (!flagged && !FieldsChanged(p, *p.collider, *p.owner)) return;
        Process(p, boundsMoved);
        if (FieldsChanged(p, *p.collider, *p.owner)) p.Notice();
    });
    return boundsMoved;
}

void ProxyTable::Process(ColliderProxy& p, bool& boundsMoved) {
    p.moved = false;  // the checks below read the transform again
    if (NeedsResolve(p)) Resolve(p);
    if (!p.stale && Changed(p)) p.stale = true;
    if (p.stale) Rebuild(p);
    else if (SyncPlacement(p)) boundsMoved = true;
}

// A collider with its own object follows its object; a child of a body's compound keeps its
// place relative to the body (the body itself is placed by BodyMotion). A child that moves within
// the compound changes the body's bounds even when the body stands still: returns true then.
bool ProxyTable::SyncPlacement(ColliderProxy& p) {
    if (p.ownsObject()) {
        Pose now = ShapeBuilder::PoseOf(*p.transform);
        if (now == p.pose) return false;
        p.pose = now;
        world_.Move(*p.object, ShapeBuilder::Place(now, p.key));
    } else if (p.body && p.transform != p.body->transform) {
        // The relative pose is a function of the two world poses: unmoved, it is what it was.
        if (ShapeBuilder::PoseOf(*p.transform) == p.ownSeen && ShapeBuilder::PoseOf(*p.body->transform) == p.bodySeen)
            return false;
        Pose rel = RelativePose(p);
        if (rel == p.pose) return false;
        p.pose = rel;
        btCollisionShape* shape = p.body->shape.get();
        if (shape && shape->isCompound() && !p.body->stale) {
            static_cast<btCompoundShape*>(shape)->updateChildTransform(p.childIndex, ShapeBuilder::Place(rel, p.key));
            p.body->boundsDirty = true;
            return true;
        }
    }
    return false;
}

// A stale body is always marked.
void ProxyTable::RebuildStaleBodies(float dt) {
    bodyNotices_.ForEach([&](uint32_t i) {
        if (!bodies_[i]->stale) return;
        RebuildBody(*bodies_[i], dt);
        KeepKind(*bodies_[i]);
    });
}

// Each marked body is pushed, and marked again when it still has something to apply (a setting
// that only the step applies, after a query's push); a body left unmarked stands as it was
// applied, with nothing asked of it and its transform unmoved. The pushes of bodies moved by code
// mark what moves with them, for the next sync. Before a step, the dynamic bodies among the
// others keep the velocity they start it with (kinematic ones have nothing to keep).
bool ProxyTable::PushBodies(float dt, bool beforeStep) {
    bodyNotices_.TakeInto(visiting_);
    bool moved = false;
    auto push = [&](uint32_t i) {
        BodyProxy& b = *bodies_[i];
        if (BodyMotion::Push(b, world_, dt, beforeStep)) moved = true;
        KeepKind(b);
        if (BodyMotion::Settled(b, world_, dt)) bodyNotices_.Clear(i);
        else bodyNotices_.Mark(i);
    };
    if (!beforeStep) {
        visiting_.ForEach(push);
        return moved;
    }
    const size_t words = (bodies_.size() + 63) / 64;
    for (size_t w = 0; w < words; ++w) {
        const uint64_t marked = visiting_.Word(w);
        for (uint64_t bits = marked | dynamic_.Word(w); bits; bits &= bits - 1) {
            const auto i = static_cast<uint32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
            if ((marked >> (i & 63)) & 1u) push(i);
            else BodyMotion::KeepStartVelocity(*bodies_[i]);
        }
    }
    return moved;
}

void ProxyTable::RebuildBody(BodyProxy& b, float dt) {
    ++shapesRevision_;
    world_.RemoveBody(b);
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> owned;
    btVector3 inertia(1.f / 6.f, 1.f / 6.f, 1.f / 6.f);  // a unit cube's, for a body without solids
    b.layerBits = 0;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        b.solids[i]->childIndex = static_cast<int>(i);
        b.layerBits |= b.solids[i]->layerBits;
    }
    ColliderProxy* only = b.solids.size() == 1 ? b.solids.front() : nullptr;
    b.single = only;
    if (b.solids.empty()) {
        owned = std::make_unique<btEmptyShape>();
        shape = owned.get();
    } else if (only && only->transform == b.transform && only->key.center == Vector3{}) {
        // The common body of one centred collider uses that shape directly: no compound to walk.
        shape = only->shape.get();
        shape->calculateLocalInertia(1.f, inertia);
    } else {
        auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 4, static_cast<int>(b.solids.size()));
        for (ColliderProxy* s : b.solids) compound->addChildShape(ShapeBuilder::Place(s->pose, s->key), s->shape.get());
        compound->calculateLocalInertia(1.f, inertia);  // Bullet's estimate from the bounds
        shape = compound.get();
        owned = std::move(compound);
    }
    b.unitInertia = FromBt(inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(static_cast<ObjectProxy*>(&b));
        // Each body carries its own gravity; no gyroscopic term (spinning bodies keep their axis).
        b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
        // Bodies resting below about 0.1 units or radians per second go to sleep.
        b.body->setSleepingThresholds(0.1f, 0.1f);
        b.lastPose = ShapeBuilder::PoseOf(*b.transform);
        b.body->setCenterOfMassTransform(ToBt(b.lastPose));
    } else {
        b.body->setCollisionShape(shape);
    }
    b.shape = std::move(owned);
    b.stale = false;
    BodyMotion::Configure(b, world_, dt);
}

void ProxyTable::PullBodies() {
    dynamic_.ForEach([this](uint32_t i) { BodyMotion::Pull(*bodies_[i]); });
}

// Only the bodies that have triggers are looked at, in the order of the list.
void ProxyTable::PlaceBodyTriggers() {
    riders_.ForEach([this](uint32_t i) {
        for (ColliderProxy* p : bodies_[i]->triggers) {
            if (!p->rideMoved || p->stale || !p->object) continue;
            p->rideMoved = false;
            Pose now = ShapeBuilder::PoseOf(*p->transform);
            if (now == p->pose) continue;
            p->pose = now;
            world_.Move(*p->object, ShapeBuilder::Place(now, p->key));
        }
    });
}

}  // namespace engine::detail
