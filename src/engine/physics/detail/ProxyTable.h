#pragma once
// Internal to the physics module: every registered collider and body, and the work of keeping
// their Bullet objects in line with the components (attachment to bodies, shapes, layers,
// trigger flags and placements).
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

class ProxyTable {
public:
    explicit ProxyTable(BulletWorld& world);
    ~ProxyTable();
    ProxyTable(const ProxyTable&) = delete;
    ProxyTable& operator=(const ProxyTable&) = delete;

    ColliderProxy& AddCollider(Collider& c, uint64_t id);
    BodyProxy& AddBody(Rigidbody& rb, uint64_t id);
    // Both end the proxy (kept for a later one); a removed body's colliders become static (or
    // join a body above).
    void RemoveCollider(ColliderProxy& p);
    void RemoveBody(BodyProxy& b);
    // Everything is rebuilt at the next sync (the layer matrix changed).
    void MarkAllStale();

    // Before a step or a query: attachments, shapes, layers, trigger flags and placements of the
    // colliders, then the bodies whose colliders changed. True when a collider moved within its
    // body's shape, so that body's bounds are marked for a refresh.
    bool SyncColliders();
    void RebuildStaleBodies(float dt);
    // After a step: triggers that move with a body follow it.
    void PlaceBodyTriggers();

    const std::vector<std::unique_ptr<ColliderProxy>>& colliders() const { return colliders_; }
    // The colliders that are triggers in the world now.
    const std::vector<ColliderProxy*>& triggers() const { return triggers_; }
    const std::vector<std::unique_ptr<BodyProxy>>& bodies() const { return bodies_; }
    // Beside each body proxy (same order), its component: the per-step pass over the bodies
    // reads both, and asks for the next ones ahead.
    struct BodyPoll {
        BodyProxy* proxy;
        const Rigidbody* rb;
    };
    const std::vector<BodyPoll>& bodyPolls() const { return bodyPolls_; }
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

    // The proxies kept in line with one transform: its watcher, which marks them all when the
    // transform's world placement may have changed.
    struct Placement final : Transform::Watcher {
        Transform* transform = nullptr;  // null while the placement waits for reuse
        std::vector<ObjectProxy*> users;
        void WorldMayHaveMoved() override {
            for (ObjectProxy* u : users) u->moved = u->rideMoved = true;
        }
    };
    void Watch(Transform& t, ObjectProxy& user);
    void Unwatch(Transform& t, const ObjectProxy& user);
    // Whether a collider's own settings (trigger flag, layer, centre, size) differ from its shape's.
    static bool FieldsChanged(const ColliderProxy& p, const Collider& c, const GameObject& owner);

    BulletWorld& world_;
    std::vector<std::unique_ptr<Placement>> placements_;  // every one made, in use or free
    std::vector<Placement*> freePlacements_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    // Beside each collider proxy (same order): what its per-step check reads, side by side, so
    // the reads of many colliders are under way at once.
    struct Poll {
        ColliderProxy* proxy;
        const Collider* collider;
        const GameObject* owner;
    };
    std::vector<Poll> polls_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<BodyPoll> bodyPolls_;
    std::vector<ColliderProxy*> triggers_;
    // Proxies that left the table, as new ones again, for the next colliders and bodies to come:
    // objects switched off and on, or made in place of others, allocate nothing.
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;
    std::vector<std::unique_ptr<BodyProxy>> spareBodies_;
    std::vector<Collider*> collidersBelow_;  // scratch of AddBody
    uint64_t shapesRevision_ = 0;
};

}  // namespace engine::detail
