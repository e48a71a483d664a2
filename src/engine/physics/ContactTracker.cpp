#include "engine/physics/detail/ContactTracker.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cstring>

#include "engine/core/FrameProfile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeOverlap.h"

namespace engine::detail {

namespace {
// Solid contacts closer than this count as touching (Bullet keeps points a little apart).
constexpr float kTouchDistance = 0.01f;

// Collects the colliders of the other object that are inside (distance <= 0) a trigger's shape,
// each once per candidate, tagged with the candidate's index.
template <class Hit>
struct InsideCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    uint32_t candidate = 0;
    size_t first = 0;  // where this candidate's hits begin
    std::vector<Hit>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.f) return 0.f;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        ColliderProxy* c = ColliderOf(other->getCollisionShape());
        if (!c) return 0.f;
        for (size_t i = first; i < out->size(); ++i)
            if ((*out)[i].collider == c) return 0.f;
        out->push_back({candidate, c});
        return 0.f;
    }
};

// A trigger reports another collider when their layers collide and they do not both stand still
// (two static colliders) or move together (two colliders of the same body).
bool Reportable(const ColliderProxy& t, const ColliderProxy& c) {
    if (!t.body && !c.body) return false;
    if (t.body && t.body == c.body) return false;
    return (t.collidesWith & c.layerBits) != 0;
}

ColliderProxy* ColliderAt(ObjectProxy* o, int index) {
    if (!o) return nullptr;
    if (o->kind != ObjectProxy::Kind::Body) return static_cast<ColliderProxy*>(o);
    auto* b = static_cast<BodyProxy*>(o);
    if (b->single) return b->single;
    return index >= 0 && static_cast<size_t>(index) < b->solids.size() ? b->solids[static_cast<size_t>(index)] : nullptr;
}

Vector3 VelocityOf(const ColliderProxy& c) {
    if (!c.body) return {};
    return c.body->kinematic ? FromBt(c.body->body->getLinearVelocity()) : c.body->preStepVelocity;
}

GameObject* BodyObject(const ColliderProxy& p) { return p.body ? p.body->owner : nullptr; }

// Every component of the object hears it, enabled or not, as on the usual platform (so a
// disabled behaviour can enable itself in response); inactive objects hear nothing, and neither do
// objects being torn down (`quiet`: the contact ends because an object is going away).
// A component whose class has not got the callback is passed by: the base one does nothing.
template <class F>
void SendToObject(GameObject* go, Component::PhysicsHook hook, F&& call, bool quiet = false) {
    if (!go || !go->hasPhysicsHook(hook) || !go->activeInHierarchy() || (quiet && go->destroyRequested())) return;
    const auto& comps = go->components();
    const auto& hooks = go->componentPhysicsHooks();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        if (!(hooks[i] & hook)) continue;
        FrameProfile::Hook timed(comps[i]->profiledAs());
        call(*comps[i]);
        if (!go->activeInHierarchy()) return;
    }
}

// The collider's object, then the object of its body when that is another one.
template <class F>
void SendToSide(GameObject* own, GameObject* bodyObject, Component::PhysicsHook hook, F&& call, bool quiet = false) {
    SendToObject(own, hook, call, quiet);
    if (bodyObject && bodyObject != own) SendToObject(bodyObject, hook, call, quiet);
}

template <class F>
void SendToSide(const ColliderProxy& self, Component::PhysicsHook hook, F&& call) {
    SendToSide(self.owner, BodyObject(self), hook, call);
}

Collision CollisionWith(const ColliderProxy& other, Vector3 point, Vector3 normal, Vector3 relativeVelocity) {
    Collision c;
    c.collider = other.collider;
    c.gameObject = other.collider->gameObject();
    c.rigidbody = other.body ? other.body->rb : nullptr;
    c.point = point;
    c.normal = normal;
    c.relativeVelocity = relativeVelocity;
    return c;
}
}  // namespace

// Room, from the start, for the pairs of a busy level, so the lists do not grow (each growth an
// allocation, twice over for the lists swapped step by step) while the game plays.
ContactTracker::ContactTracker() {
    constexpr size_t kPairs = 256;
    for (auto* list : {&triggers_, &foundTriggers_, &nextTriggers_}) list->reserve(kPairs);
    for (auto* list : {&touches_, &foundTouches_}) list->reserve(kPairs);
    for (auto* list : {&enters_, &stays_}) list->reserve(kPairs);
    exits_.reserve(kPairs / 4);
    impacts_.reserve(kPairs / 4);
    // And for the exact tests' candidates, their hits and remembered answers.
    constexpr size_t kCandidates = 512;
    candidateList_.reserve(kCandidates);
    for (auto* list : {&hits_, &lastHits_}) list->reserve(kCandidates);
    for (auto* list : {&answers_, &nextAnswers_}) list->reserve(kCandidates / 2);
    answerSlots_.reserve(4 * kCandidates);
    sides_.reserve(2 * kPairs + 256);
}

void ContactTracker::Gather(uint64_t shapesRevision, BulletWorld& world) {
    shapesSame_ = shapesRevision == answersRevision_;
    if (!shapesSame_) {
        answers_.clear();
        answerSlots_.clear();
        answersRevision_ = shapesRevision;
    }
    GatherTriggers(world);
    GatherTouches(world);
}

// Every broadphase pair of a trigger whose bounds overlap now is tested exactly; the pairs found
// inside are kept sorted by key, each once. When the tests found what they found in the last step,
// for the same candidates and shapes, those pairs are the last step's.
void ContactTracker::GatherTriggers(BulletWorld& world) {
    CollectCandidates(world);
    if (TestCandidates(world)) return;
    foundTriggers_.clear();
    for (const Hit& h : hits_) {
        ColliderProxy& t = *candidateList_[h.candidate].trigger;
        ColliderProxy* c = h.collider;
        if (c == &t || !Reportable(t, *c)) continue;
        TriggerPair p;
        p.a = t.id < c->id ? &t : c;
        p.b = t.id < c->id ? c : &t;
        p.key = {p.a->id, p.b->id};
        foundTriggers_.push_back(p);
    }
    std::sort(foundTriggers_.begin(), foundTriggers_.end(), [](auto& x, auto& y) { return x.key < y.key; });
    foundTriggers_.erase(std::unique(foundTriggers_.begin(), foundTriggers_.end(),
                                     [](auto& x, auto& y) { return x.key == y.key; }),
                         foundTriggers_.end());
}

void ContactTracker::CollectCandidates(const BulletWorld& world) {
    candidateList_.clear();
    // One packed list of the triggers' pairs (see GhostPairs): the walk reads only the two
    // bounds of each.
    for (const GhostPairs::Pair& p : world.ghostPairs()) {
        // Broadphase pairs outlive the overlap of the bounds by a few steps.
        if (!TestAabbAgainstAabb2(p.ghostBounds->m_aabbMin, p.ghostBounds->m_aabbMax, p.otherBounds->m_aabbMin,
                                  p.otherBounds->m_aabbMax))
            continue;
        candidateList_.push_back(
            {p.trigger, p.ghost, p.other, p.otherProxy, p.ghostShape, p.otherShape, p.otherKind, p.otherCompound});
    }
    candidates_ = static_cast<int>(candidateList_.size());
}

// The tests run back to back, in candidate order, so they are timed as one stretch of the engine's
// own work. A candidate whose two objects stand where they stood at its last test (and whose
// shapes did not change) keeps that answer; the others are tested on the shapes' geometry, or by
// the physics library's contact test for a shape kind the exact tests do not know. Returns true
// when every hit is the last step's, for the last step's candidates.
bool ContactTracker::TestCandidates(BulletWorld& world) {
    hits_.swap(lastHits_);
    hits_.clear();
    FrameProfile::Scope timed(Work::Triggers);
    // The usual step: the candidates are the last step's, in the same order, so the answer at
    // each place is that candidate's and is brought up to date where it stands.
    bool sameList = answers_.size() == candidateList_.size();
    for (size_t i = 0; sameList && i < candidateList_.size(); ++i)
        sameList = answers_[i].ghost == candidateList_[i].ghost && answers_[i].other == candidateList_[i].other;
    if (sameList) {
        for (size_t i = 0; i < candidateList_.size(); ++i) {
            const Candidate& c = candidateList_[i];
            Answer& a = answers_[i];
            const auto first = static_cast<uint32_t>(hits_.size());
            if (StillHolds(a, c)) hits_.insert(hits_.end(), lastHits_.begin() + a.first, lastHits_.begin() + a.first + a.count);
            else a = Test(c, static_cast<uint32_t>(i), world, GhostAtIn(a, c));
            a.first = first;
            a.count = static_cast<uint32_t>(hits_.size()) - first;
        }
        // The answers sit where they sat: their index stands.
        return shapesSame_ && hits_.size() == lastHits_.size() &&
               std::equal(hits_.begin(), hits_.end(), lastHits_.begin(), [](const Hit& x, const Hit& y) {
                   return x.candidate == y.candidate && x.collider == y.collider;
               });
    }
    nextAnswers_.clear();
    size_t cursor = 0;  // where the last step's answer of the next candidate most likely is
    for (size_t i = 0; i < candidateList_.size(); ++i) {
        const Candidate& c = candidateList_[i];
        const auto index = static_cast<uint32_t>(i);
        const auto first = static_cast<uint32_t>(hits_.size());
        Answer a;
        const Answer* last = Remembered(c, cursor);
        if (last && StillHolds(*last, c)) {
            a = *last;
            for (uint32_t k = 0; k < last->count; ++k) hits_.push_back({index, lastHits_[last->first + k].collider});
        } else {
            a = Test(c, index, world, last ? GhostAtIn(*last, c) : nullptr);
        }
        a.first = first;
        a.count = static_cast<uint32_t>(hits_.size()) - first;
        nextAnswers_.push_back(a);
    }
    answers_.swap(nextAnswers_);
    IndexAnswers();
    return false;
}

// Tests the candidate afresh: its hits are appended, and the answer records what they hold for.
// The trigger's placement as the answer holds it, while it is where it was then (its placement
// count stood still): the same bits as its object's, read from the answer beside the candidate
// rather than from the object.
const btTransform* ContactTracker::GhostAtIn(const Answer& a, const Candidate& c) {
    return a.ghostPlacements == c.trigger->placements ? &a.ghostAt : nullptr;
}

ContactTracker::Answer ContactTracker::Test(const Candidate& c, uint32_t index, BulletWorld& world,
                                            const btTransform* ghostAt) {
    const btTransform& ownAt = ghostAt ? *ghostAt : c.ghost->getWorldTransform();
    const size_t first = hits_.size();
    if (!TestExactly(c, ownAt, index)) {
        hits_.resize(first);
        InsideCollector<Hit> collector;
        collector.out = &hits_;
        BulletWorld::ExactTests exact(world);
        collector.self = c.ghost;
        collector.candidate = index;
        collector.first = first;
        world.world().contactPairTest(c.ghost, c.other, collector);
    }
    Answer a;
    a.ghost = c.ghost;
    a.other = c.other;
    a.ghostAt = ownAt;
    a.otherAt = c.other->getWorldTransform();
    a.ghostPlacements = c.trigger->placements;
    a.otherPlacements = c.otherKind != ObjectProxy::Kind::Body ? c.otherProxy->placements : 0;
    a.otherRevision = c.otherCompound ? static_cast<const btCompoundShape*>(c.otherShape)->getUpdateRevision() : 0;
    return a;
}

namespace {
size_t AnswerHash(const btCollisionObject* ghost, const btCollisionObject* other) {
    uint64_t x = reinterpret_cast<uintptr_t>(ghost) * 0x9E3779B97F4A7C15ull;
    x ^= (reinterpret_cast<uintptr_t>(other) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(x ^ (x >> 31));
}
}  // namespace

// An open-addressed table of the answers by their two objects, at most half full: a crowd's
// candidates are found in constant time each, with no sorting of the answers.
void ContactTracker::IndexAnswers() {
    size_t capacity = 16;
    while (capacity < answers_.size() * 2) capacity *= 2;
    answerSlots_.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < answers_.size(); ++i) {
        size_t slot = AnswerHash(answers_[i].ghost, answers_[i].other) & mask;
        while (answerSlots_[slot] != 0) slot = (slot + 1) & mask;
        answerSlots_[slot] = static_cast<uint32_t>(i + 1);
    }
}

namespace {
// Bit for bit, the three rows of the basis and the origin (not the unused fourth lane of each):
// a placement that differs only in the sign of a zero is merely tested again.
bool SamePlace(const btTransform& x, const btTransform& y) {
    auto row = [](const btVector3& a, const btVector3& b) {
        uint32_t u[3], v[3];
        std::memcpy(u, a.m_floats, sizeof u);
        std::memcpy(v, b.m_floats, sizeof v);
        return (u[0] ^ v[0]) | (u[1] ^ v[1]) | (u[2] ^ v[2]);
    };
    return (row(x.getOrigin(), y.getOrigin()) | row(x.getBasis()[0], y.getBasis()[0]) |
            row(x.getBasis()[1], y.getBasis()[1]) | row(x.getBasis()[2], y.getBasis()[2])) == 0;
}
}  // namespace

// Candidates come in much the same order step after step, so the answer after the last one found
// is looked at first, and the table is asked only when it is not that one's.
const ContactTracker::Answer* ContactTracker::Remembered(const Candidate& c, size_t& cursor) const {
    if (cursor < answers_.size() && answers_[cursor].ghost == c.ghost && answers_[cursor].other == c.other) {
        return &answers_[cursor++];
    }
    if (answerSlots_.empty()) return nullptr;
    const size_t mask = answerSlots_.size() - 1;
    for (size_t slot = AnswerHash(c.ghost, c.other) & mask; answerSlots_[slot] != 0; slot = (slot + 1) & mask) {
        const Answer& a = answers_[answerSlots_[slot] - 1];
        if (a.ghost == c.ghost && a.other == c.other) {
            cursor = answerSlots_[slot];  // the one after it
            return &a;
        }
    }
    return nullptr;
}

// An object only the engine places, whose placement count stood still since the answer, is where
// it was (the answer's objects are the same ones: answers are dropped whenever an object is made
// or removed); any other is compared bit for bit.
bool ContactTracker::StillHolds(const Answer& a, const Candidate& c) {
    const int revision = c.otherCompound ? static_cast<const btCompoundShape*>(c.otherShape)->getUpdateRevision() : 0;
    const bool otherPlacedByUs = c.otherKind != ObjectProxy::Kind::Body;
    return revision == a.otherRevision &&
           (a.ghostPlacements == c.trigger->placements || SamePlace(a.ghostAt, c.ghost->getWorldTransform())) &&
           ((otherPlacedByUs && a.otherPlacements == c.otherProxy->placements) ||
            SamePlace(a.otherAt, c.other->getWorldTransform()));
}

bool ContactTracker::TestExactly(const Candidate& c, const btTransform& ownAt, uint32_t index) {
    const btCollisionShape* own = c.ghostShape;
    if (!ShapeOverlap::Supported(*own)) return false;
    const btCollisionShape* shape = c.otherShape;
    const btTransform& at = c.other->getWorldTransform();
    // False when the library has to answer for the shapes.
    auto test = [&](const btCollisionShape& leaf, const btTransform& leafAt) {
        ColliderProxy* hit = ColliderOf(&leaf);
        // Pairs that are never reported need no test (GatherTriggers drops them all the same).
        if (!hit || hit == c.trigger || !Reportable(*c.trigger, *hit)) return true;
        const ShapeOverlap::Result r = ShapeOverlap::Test(*own, ownAt, leaf, leafAt);
        if (r == ShapeOverlap::Result::Inside) hits_.push_back({index, hit});
        return r != ShapeOverlap::Result::Unsure;
    };
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int k = 0; k < compound->getNumChildShapes(); ++k)
            if (!ShapeOverlap::Supported(*compound->getChildShape(k))) return false;
        for (int k = 0; k < compound->getNumChildShapes(); ++k)
            if (!test(*compound->getChildShape(k), at * compound->getChildTransform(k))) return false;
        return true;
    }
    if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return true;
    if (!ShapeOverlap::Supported(*shape)) return false;
    return test(*shape, at);
}

// The colliders on the two sides of a manifold, worked out once for its life when neither side
// depends on the point (an object of one collider, or a body of one solid): the manifold keeps
// the place of its entry in a field the library zeroes for every new manifold and leaves alone
// after, and the entry names its manifold, so a manifold made anew (at the same address or not)
// is never taken for an old one. What an entry holds lasts as long as the manifold: a collider
// or body that changes leaves the world first, and its manifolds go with it.
const ContactTracker::Sides* ContactTracker::SidesOf(btPersistentManifold& man) {
    const int place = man.m_companionIdA;
    if (place > 0 && static_cast<size_t>(place) <= sides_.size() && sides_[place - 1].manifold == &man)
        return &sides_[place - 1];
    auto whole = [](ObjectProxy* o, ColliderProxy*& c) {
        c = nullptr;
        if (!o) return true;
        if (o->kind != ObjectProxy::Kind::Body) {
            c = static_cast<ColliderProxy*>(o);
            return true;
        }
        c = static_cast<BodyProxy*>(o)->single;
        return c != nullptr;
    };
    Sides s;
    s.manifold = &man;
    if (!whole(ProxyOf(man.getBody0()), s.c0) || !whole(ProxyOf(man.getBody1()), s.c1)) return nullptr;
    auto dynamic = [](const ColliderProxy* c) { return c->body && c->body->dynamic(); };
    s.touching = s.c0 && s.c1 && s.c0 != s.c1 && (dynamic(s.c0) || dynamic(s.c1));
    if (s.touching) {
        s.aIsBody0 = s.c0->id < s.c1->id;
        s.key = s.aIsBody0 ? Key{s.c0->id, s.c1->id} : Key{s.c1->id, s.c0->id};
    }
    sides_.push_back(s);
    man.m_companionIdA = static_cast<int>(sides_.size());
    return &sides_.back();
}

void ContactTracker::GatherTouches(BulletWorld& world) {
    foundTouches_.clear();
    btCollisionDispatcher& d = world.dispatcher();
    const int manifolds = d.getNumManifolds();
    // Entries outlive their manifolds: once most are of manifolds gone, they are worked out anew.
    if (!shapesSame_ || sides_.size() > 2 * static_cast<size_t>(manifolds) + 256) sides_.clear();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        const int contacts = man->getNumContacts();
        if (contacts == 0) continue;
        const Sides* sides = SidesOf(*man);
        if (sides && !sides->touching) continue;
        ObjectProxy* o0 = sides ? nullptr : ProxyOf(man->getBody0());
        ObjectProxy* o1 = sides ? nullptr : ProxyOf(man->getBody1());
        for (int j = 0; j < contacts; ++j) {
            const btManifoldPoint& pt = man->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Touch t;
            if (sides) {
                t.a = sides->aIsBody0 ? sides->c0 : sides->c1;
                t.b = sides->aIsBody0 ? sides->c1 : sides->c0;
                t.key = sides->key;
                t.aIsBody0 = sides->aIsBody0;
            } else {
                ColliderProxy* c0 = ColliderAt(o0, pt.m_index0);
                ColliderProxy* c1 = ColliderAt(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                if (!(c0->body && c0->body->dynamic()) && !(c1->body && c1->body->dynamic())) continue;
                const bool first = c0->id < c1->id;
                t.a = first ? c0 : c1;
                t.b = first ? c1 : c0;
                t.key = {t.a->id, t.b->id};
                t.aIsBody0 = first;
            }
            t.point = &pt;
            t.order = static_cast<uint32_t>(foundTouches_.size());
            foundTouches_.push_back(t);
        }
    }
    std::sort(foundTouches_.begin(), foundTouches_.end(),
              [](auto& x, auto& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    foundTouches_.erase(std::unique(foundTouches_.begin(), foundTouches_.end(),
                                    [](auto& x, auto& y) { return x.key == y.key; }),
                        foundTouches_.end());
}

ContactTracker::Impact ContactTracker::ImpactOf(const Touch& t) {
    Impact i;
    i.key = t.key;
    // Bullet's normal points from body 1 towards body 0.
    Vector3 n = FromBt(t.point->m_normalWorldOnB);
    i.normal = t.aIsBody0 ? n : -n;
    i.point = (FromBt(t.point->getPositionWorldOnA()) + FromBt(t.point->getPositionWorldOnB())) * 0.5f;
    i.va = VelocityOf(*t.a);
    i.vb = VelocityOf(*t.b);
    return i;
}

ContactTracker::Exit ContactTracker::MakeExit(const TriggerPair& p) {
    return {Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), Ref<GameObject>(BodyObject(*p.a)),
            Ref<GameObject>(BodyObject(*p.b)), p.toA, p.toB};
}

// Merges the previous and the new trigger sets (both sorted by key) into exits, enters and stays.
void ContactTracker::MergeTriggers() {
    exits_.clear();
    enters_.clear();
    stays_.clear();
    if (SameKeys(triggers_, foundTriggers_)) {
        // The usual step: every pair stays, and keeps what it has been told.
        for (size_t i = 0; i < triggers_.size(); ++i) stays_.push_back({triggers_[i].key, i});
        return;
    }
    nextTriggers_.clear();
    size_t i = 0, j = 0;
    while (i < triggers_.size() || j < foundTriggers_.size()) {
        if (j == foundTriggers_.size() || (i < triggers_.size() && triggers_[i].key < foundTriggers_[j].key)) {
            exits_.push_back(MakeExit(triggers_[i++]));
        } else if (i == triggers_.size() || foundTriggers_[j].key < triggers_[i].key) {
            enters_.push_back({foundTriggers_[j].key, nextTriggers_.size()});
            nextTriggers_.push_back(foundTriggers_[j++]);
        } else {
            stays_.push_back({triggers_[i].key, nextTriggers_.size()});
            nextTriggers_.push_back(triggers_[i++]);
            ++j;
        }
    }
    triggers_.swap(nextTriggers_);
}

bool ContactTracker::SameKeys(const std::vector<TriggerPair>& x, const std::vector<TriggerPair>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].key != y[i].key) return false;
    return true;
}

// Solid pairs touching now that did not touch in the previous step.
void ContactTracker::FindImpacts() {
    impacts_.clear();
    // Both lists are sorted by key, each key once: one walk along both.
    auto last = touches_.begin();
    for (const Touch& t : foundTouches_) {
        while (last != touches_.end() && last->key < t.key) ++last;
        if (last == touches_.end() || last->key != t.key) impacts_.push_back(ImpactOf(t));
    }
    touches_.swap(foundTouches_);
    for (Touch& t : touches_) t.point = nullptr;  // read above, never after a callback
}

void ContactTracker::Deliver() {
    MergeTriggers();
    FindImpacts();
    DeliverExits(exits_, false);
    exits_.clear();
    for (const Due& d : enters_) DeliverEnter(d);
    for (const Due& d : stays_) DeliverStay(d);
    for (const Impact& i : impacts_) DeliverCollision(i);
}

ContactTracker::TriggerPair* ContactTracker::FindTrigger(Key k) {
    auto it = std::lower_bound(triggers_.begin(), triggers_.end(), k, [](const TriggerPair& x, Key key) { return x.key < key; });
    return it != triggers_.end() && it->key == k ? &*it : nullptr;
}

ContactTracker::TriggerPair* ContactTracker::TriggerAt(const Due& at) {
    if (at.index < triggers_.size() && triggers_[at.index].key == at.key) return &triggers_[at.index];
    return FindTrigger(at.key);  // a callback ended pairs before this one
}

ContactTracker::Touch* ContactTracker::FindTouch(Key k) {
    auto it = std::lower_bound(touches_.begin(), touches_.end(), k, [](const Touch& x, Key key) { return x.key < key; });
    return it != touches_.end() && it->key == k ? &*it : nullptr;
}

// A callback may end pairs (by disabling a collider), so each side looks its pair up again.
void ContactTracker::DeliverEnter(const Due& at) {
    if (TriggerPair* p = TriggerAt(at)) {
        p->toA = true;
        Collider* other = p->b->collider;
        SendToSide(*p->a, Component::kTriggerEnter, [other](Component& c) { c.OnTriggerEnter(other); });
    }
    if (TriggerPair* p = TriggerAt(at)) {
        p->toB = true;
        Collider* other = p->a->collider;
        SendToSide(*p->b, Component::kTriggerEnter, [other](Component& c) { c.OnTriggerEnter(other); });
    }
}

void ContactTracker::DeliverStay(const Due& at) {
    if (TriggerPair* p = TriggerAt(at); p && p->toA) {
        Collider* other = p->b->collider;
        SendToSide(*p->a, Component::kTriggerStay, [other](Component& c) { c.OnTriggerStay(other); });
    }
    if (TriggerPair* p = TriggerAt(at); p && p->toB) {
        Collider* other = p->a->collider;
        SendToSide(*p->b, Component::kTriggerStay, [other](Component& c) { c.OnTriggerStay(other); });
    }
}

void ContactTracker::DeliverCollision(const Impact& i) {
    if (Touch* t = FindTouch(i.key)) {
        Collision c = CollisionWith(*t->b, i.point, i.normal, i.vb - i.va);
        SendToSide(*t->a, Component::kCollisionEnter, [&c](Component& r) { r.OnCollisionEnter(c); });
    }
    if (Touch* t = FindTouch(i.key)) {
        Collision c = CollisionWith(*t->a, i.point, -i.normal, i.va - i.vb);
        SendToSide(*t->b, Component::kCollisionEnter, [&c](Component& r) { r.OnCollisionEnter(c); });
    }
}

void ContactTracker::DeliverExits(const std::vector<Exit>& exits, bool removal) {
    for (const Exit& e : exits) {
        if (e.toA && e.a && e.b) {
            Collider* other = e.b.get();
            SendToSide(e.a->gameObject(), e.aBody.get(), Component::kTriggerExit, [other](Component& c) { c.OnTriggerExit(other); }, removal);
        }
        if (e.toB && e.a && e.b) {
            Collider* other = e.a.get();
            SendToSide(e.b->gameObject(), e.bBody.get(), Component::kTriggerExit, [other](Component& c) { c.OnTriggerExit(other); }, removal);
        }
    }
}

void ContactTracker::TakePairsOf(const ColliderProxy& p, std::vector<Exit>& exits) {
    exits.clear();
    auto involves = [&p](const auto& x) { return x.a == &p || x.b == &p; };
    for (const TriggerPair& t : triggers_)
        if (involves(t)) exits.push_back(MakeExit(t));
    std::erase_if(triggers_, involves);
    std::erase_if(touches_, involves);
}

}  // namespace engine::detail
