#pragma once
// Internal to the physics module: every registered collider and body, and the work of keeping
// their Bullet objects in line with the components (attachment to bodies, shapes, layers,
// trigger flags and placements).
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

// Objects of one kind made in chunks and kept for reuse: the first chunk is made with its
// owner, each later one as large as all the chunks before it, so that coming and going, and
// a world growing past any size it had, asks the heap a handful of times in a whole game.
// Objects are handed out in their new state and must be given back in it.
template <class T>
class Stock {
public:
    explicit Stock(size_t first) : first_(first) { Grow(); }
    Stock(const Stock&) = delete;
    Stock& operator=(const Stock&) = delete;

    T* Take() {
        if (free_.empty()) Grow();
        T* p = free_.back();
        free_.pop_back();
        return p;
    }
    void Give(T* p) { free_.push_back(p); }  // never grows: it has room for every object made
    template <class F>
    void ForEachMade(F&& visit) {
        for (size_t c = 0; c < chunks_.size(); ++c)
            for (size_t i = 0; i < sizes_[c]; ++i) visit(chunks_[c][i]);
    }

private:
    void Grow() {
        const size_t n = made_ ? made_ : first_;
        chunks_.push_back(std::make_unique<T[]>(n));
        sizes_.push_back(n);
        made_ += n;
        free_.reserve(made_);
        T* chunk = chunks_.back().get();
        for (size_t i = n; i-- > 0;) free_.push_back(chunk + i);  // the chunk's first goes first
    }
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<size_t> sizes_;
    std::vector<T*> free_;
    size_t first_, made_ = 0;
};

class ProxyTable {
public:
    explicit ProxyTable(BulletWorld& world);
    ~ProxyTable();
    ProxyTable(const ProxyTable&) = delete;
    ProxyTable& operator=(const ProxyTable&) = delete;

    ColliderProxy& AddCollider(Collider& c, uint64_t id);
    BodyProxy& AddBody(Rigidbody& rb, uint64_t id);
    // Both end the proxy (kept, as a new one, for a later one: objects switched off and on, or
    // made in place of others, allocate nothing); a removed body's colliders become static (or
    // join a body above).
    void RemoveCollider(ColliderProxy& p);
    void RemoveBody(BodyProxy& b);
    // Everything is rebuilt at the next sync (the layer matrix changed).
    void MarkAllStale();
    // The next sync looks at every collider and body, or at every body (the world's gravity or
    // the step's length changed: every body's settings are applied again).
    void NoticeEverything();
    void NoticeAllBodies();

    // Before a step or a query: attachments, shapes, layers, trigger flags and placements of the
    // colliders that may have changed since the last sync, then the bodies whose colliders
    // changed. True when a collider moved within its body's shape, so that body's bounds are
    // marked for a refresh.
    bool SyncColliders();
    void RebuildStaleBodies(float dt);
    // Then the bodies that may have changed: settings, placements moved by code, velocity writes
    // and forces (see BodyMotion::Push). Before a step, every other dynamic body keeps the
    // velocity it starts the step with. True when a body was moved by code.
    bool PushBodies(float dt, bool beforeStep);
    // After a step: the dynamic bodies' placements and velocities come back into their Transforms
    // and mirrors, in the order of the list (kinematic ones have nothing to bring back).
    void PullBodies();
    // After a step: triggers that move with a body follow it.
    void PlaceBodyTriggers();

    const std::vector<ColliderProxy*>& colliders() const { return colliders_; }
    // The colliders that are triggers in the world now.
    const std::vector<ColliderProxy*>& triggers() const { return triggers_; }
    const std::vector<BodyProxy*>& bodies() const { return bodies_; }
    // Counts every change of a Bullet shape or object (a build, a rebuild, a removal): answers
    // remembered about the shapes are good while it stands still.
    uint64_t shapesRevision() const { return shapesRevision_; }

private:
    void Resolve(ColliderProxy& p);
    void Rebuild(ColliderProxy& p);
    void RebuildBody(BodyProxy& b, float dt);
    void Attach(ColliderProxy& p, BodyProxy& b);
    void Detach(ColliderProxy& p);
    // Takes the body out of the world and drops its compound, before a child shape goes.
    void Unbuild(BodyProxy& b);
    bool NeedsResolve(const ColliderProxy& p) const;
    bool Changed(const ColliderProxy& p) const;
    // The collider's pose relative to its body, remembering the world poses it came from.
    Pose RelativePose(ColliderProxy& p) const;
    bool SyncPlacement(ColliderProxy& p);

    void Watch(Transform& t, ObjectProxy& user);
    void Unwatch(Transform& t, const ObjectProxy& user);
    // Whether a collider's own settings (trigger flag, layer, centre, size) differ from its shape's.
    static bool FieldsChanged(const ColliderProxy& p, const Collider& c, const GameObject& owner);
    void Process(ColliderProxy& p, bool& boundsMoved);
    // Takes the proxy out of its place in a list, and its mark; the ones after it move down.
    template <class P>
    static void Unlist(std::vector<P*>& list, Notices& notices, P& p);
    // Whether the body has triggers riding on it, in riders_ (for a body in the table).
    void KeepRiders(const BodyProxy& b) {
        if (b.notices != &bodyNotices_) return;
        if (b.triggers.empty()) riders_.Clear(b.slot);
        else riders_.Mark(b.slot);
    }
    void KeepKind(const BodyProxy& b) {
        if (b.kinematic) dynamic_.Clear(b.slot);
        else dynamic_.Mark(b.slot);
    }

    BulletWorld& world_;
    // Every proxy and placement the table has made, in use or free; in use, in these lists.
    Stock<ColliderProxy> colliderStock_;
    Stock<BodyProxy> bodyStock_;
    Stock<Placement> placementStock_;
    std::vector<ColliderProxy*> colliders_;
    Notices colliderNotices_, bodyNotices_;
    Notices dynamic_;   // the bodies that are dynamic as last configured, by place in bodies_
    Notices riders_;    // the bodies with triggers riding on them, by place in bodies_
    Notices visiting_;  // scratch of each sync: the marks it works through
    std::vector<BodyProxy*> bodies_;
    std::vector<ColliderProxy*> triggers_;
    std::vector<Collider*> collidersBelow_;  // scratch of AddBody
    uint64_t shapesRevision_ = 0;
};

}  // namespace engine::detail
