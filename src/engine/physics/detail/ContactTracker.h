#pragma once
// Internal to the physics module: which trigger pairs are inside and which solid pairs touch,
// step by step, and the delivery of the differences as callbacks (see PhysicsWorld.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Proxies.h"

namespace engine {
struct Collision;
}

namespace engine::detail {

class ContactTracker {
public:
    // A trigger contact that has ended, held by references that outlive the proxies.
    struct Exit {
        Ref<Collider> a, b;          // a has the lower id
        Ref<GameObject> aBody, bBody;  // the objects of their bodies, if any
        bool toA = false, toB = false;  // which sides had been told of the enter
    };

    // After a step: exact trigger overlaps (of the world's trigger pairs) and solid touches from
    // the current placements. `shapesRevision` counts the shape changes
    // (ProxyTable::shapesRevision): while it stands still, a candidate whose two objects did not
    // move keeps the answer of its last test.
    void Gather(uint64_t shapesRevision, BulletWorld& world);
    // Compares them with the previous step's and delivers exits, enters, stays, then collision
    // enters, each in pair order.
    void Deliver();
    ContactTracker();

    // The collider leaves the world: its pairs end now, their exits written over `exits` (a list
    // the caller may keep from call to call). The caller delivers them once the proxy is gone
    // (`removal`: objects being destroyed no longer hear).
    void TakePairsOf(const ColliderProxy& p, std::vector<Exit>& exits);
    static void DeliverExits(const std::vector<Exit>& exits, bool removal);

    int triggerPairs() const { return static_cast<int>(triggers_.size()); }
    int collisionPairs() const { return static_cast<int>(touches_.size()); }
    int candidates() const { return candidates_; }

private:
    struct Key {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct TriggerPair {
        Key key;
        ColliderProxy* a = nullptr;  // a->id == key.lo
        ColliderProxy* b = nullptr;
        bool toA = false, toB = false;
    };
    // A solid pair touching in this step: the manifold point is only read before any callback
    // runs (a callback may remove a body and its manifolds).
    struct Touch {
        Key key;
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        const btManifoldPoint* point = nullptr;
        bool aIsBody0 = true;
        uint32_t order = 0;  // manifold order, so the pair's first point is kept
    };
    struct Impact {
        Key key;
        Vector3 point{}, normal{};  // normal points from b towards a
        Vector3 va{}, vb{};         // velocities at the start of the step
    };

    // A broadphase pair of a trigger whose bounds overlap: it gets an exact test.
    struct Candidate {
        ColliderProxy* trigger = nullptr;
        btCollisionObject* ghost = nullptr;
        btCollisionObject* other = nullptr;
        const ObjectProxy* otherProxy = nullptr;
        const btCollisionShape* ghostShape = nullptr;
        const btCollisionShape* otherShape = nullptr;
        ObjectProxy::Kind otherKind = ObjectProxy::Kind::Static;
        bool otherCompound = false;
    };
    // A collider found inside a candidate's trigger by its exact test.
    struct Hit {
        uint32_t candidate = 0;
        ColliderProxy* collider = nullptr;
    };
    // The answer of a candidate's last test, and the placements it was given for.
    // What is checked first (the objects, the counts and the revision) comes first, in one
    // cache line; the placements are only read when a count moved.
    struct Answer {
        const btCollisionObject* ghost = nullptr;
        const btCollisionObject* other = nullptr;
        int otherRevision = 0;  // the compound's child revision, for a body of several solids
        // The objects' placement counts (ObjectProxy::placements) when the placements were taken.
        uint32_t ghostPlacements = 0, otherPlacements = 0;
        uint32_t first = 0, count = 0;  // its hits in hits_ (and, a step later, in lastHits_)
        btTransform ghostAt, otherAt;
    };
    // The colliders on the two sides of a manifold whose sides do not depend on the point, as
    // they stay for the manifold's life (see SidesOf).
    struct Sides {
        const btPersistentManifold* manifold = nullptr;
        ColliderProxy* c0 = nullptr;  // of its body 0 and body 1
        ColliderProxy* c1 = nullptr;
        bool touching = false;  // a pair that reports: two colliders, one of them on a dynamic body
        bool aIsBody0 = true;   // c0 has the lower id
        Key key;
    };
    // A pair to deliver, with where it sat in triggers_ when the list was made: callbacks rarely
    // change the list, so the remembered place almost always still holds the pair.
    struct Due {
        Key key;
        size_t index = 0;
    };

    void GatherTriggers(BulletWorld& world);
    void CollectCandidates(const BulletWorld& world);
    bool TestCandidates(BulletWorld& world);
    // `ghostAt`: the trigger's placement when it is known without reading its object (GhostAtIn).
    Answer Test(const Candidate& c, uint32_t index, BulletWorld& world, const btTransform* ghostAt);
    static const btTransform* GhostAtIn(const Answer& a, const Candidate& c);
    // Whether the answer still holds for the candidate (same objects): neither moved, nor its shape.
    static bool StillHolds(const Answer& a, const Candidate& c);
    // The colliders of `c.other` inside the trigger, appended to hits_; false when a shape is of
    // a kind the exact tests do not know (the library's contact test answers then).
    bool TestExactly(const Candidate& c, const btTransform& ownAt, uint32_t index);
    // The last step's answer for the candidate's objects, if there is one (it may no longer
    // hold); `cursor` is where the search starts, left just after the answer found.
    const Answer* Remembered(const Candidate& c, size_t& cursor) const;
    void IndexAnswers();
    void GatherTouches(BulletWorld& world);
    const Sides* SidesOf(btPersistentManifold& man);
    void MergeTriggers();
    static bool SameKeys(const std::vector<TriggerPair>& x, const std::vector<TriggerPair>& y);
    void FindImpacts();
    TriggerPair* FindTrigger(Key k);
    TriggerPair* TriggerAt(const Due& at);
    Touch* FindTouch(Key k);
    void DeliverEnter(const Due& at);
    void DeliverStay(const Due& at);
    void DeliverCollision(const Impact& impact);
    static Impact ImpactOf(const Touch& t);
    static Exit MakeExit(const TriggerPair& p);

    std::vector<TriggerPair> triggers_, foundTriggers_;
    std::vector<Touch> touches_, foundTouches_;
    int candidates_ = 0;
    // Scratch of each step, kept so a step allocates nothing once the sizes have settled.
    std::vector<Candidate> candidateList_;
    std::vector<Hit> hits_, lastHits_;
    std::vector<TriggerPair> nextTriggers_;
    std::vector<Exit> exits_;
    std::vector<Due> enters_, stays_;
    std::vector<Impact> impacts_;
    // Answers of the last step and of this one; the last step's found by their objects through
    // answerSlots_ (an answer's index + 1, 0 for a free slot).
    std::vector<Answer> answers_, nextAnswers_;
    std::vector<uint32_t> answerSlots_;
    std::vector<Sides> sides_;
    uint64_t answersRevision_ = ~uint64_t(0);
    bool shapesSame_ = false;  // no shape changed since the last step's gathering
};

}  // namespace engine::detail
