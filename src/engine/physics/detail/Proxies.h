#pragma once
// Internal to the physics module (never included by other modules): the records that tie our
// components to their Bullet objects, and the values last applied to Bullet, so the per-step
// sync can tell what changed.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// Everything a collider's Bullet shape is made from.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vector3 dims{};  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, direction)
    Vector3 center{};
    Vector3 scale{1, 1, 1};  // the object's lossy scale
    bool operator==(const ShapeKey&) const = default;
};

struct Pose {
    Vector3 position{};
    Quaternion rotation{};
    bool operator==(const Pose&) const = default;
};

struct BodyProxy;

// Which entries of one of the table's lists (its colliders, or its bodies) may need a look at the
// next sync: one bit per place in the list. Whatever may change what the sync would do with an
// entry marks it (a write of one of its settings, a move heard from its transform, a request made
// of a body, a change the table makes itself), so the sync looks at the marked ones only, in the
// order of the list, as if it had looked at all of them.
class Notices {
public:
    void Mark(uint32_t i) { words_[i >> 6] |= uint64_t{1} << (i & 63); }
    void Clear(uint32_t i) { words_[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool Marked(uint32_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }
    // Room for entries 0..n-1 (new room is unmarked).
    void Fit(size_t n) {
        if (words_.size() < (n + 63) / 64) words_.resize((n + 63) / 64, 0);
    }
    void MarkAll(size_t n) {
        Fit(n);
        for (size_t w = 0; w < n / 64; ++w) words_[w] = ~uint64_t{0};
        if (n % 64) words_[n / 64] |= (uint64_t{1} << (n % 64)) - 1;
    }
    // The entry at i left the list and the ones after it moved down one place: so do their marks.
    void Erase(uint32_t i) {
        const size_t w0 = i >> 6;
        const uint64_t below = (uint64_t{1} << (i & 63)) - 1;
        for (size_t w = w0; w < words_.size(); ++w) {
            const uint64_t next = w + 1 < words_.size() ? words_[w + 1] : 0;
            const uint64_t down = words_[w] >> 1 | next << 63;
            words_[w] = w == w0 ? (words_[w] & below) | (down & ~below) : down;
        }
    }
    // Hands the marks over to `into` and clears them here, so that marks made while they are being
    // worked through count for the next sync.
    void TakeInto(Notices& into) {
        into.words_.assign(words_.begin(), words_.end());
        std::fill(words_.begin(), words_.end(), 0);
    }
    // visit(i) for each mark, in the order of the list.
    template <class F>
    void ForEach(F&& visit) const {
        for (size_t w = 0; w < words_.size(); ++w)
            for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
                visit(static_cast<uint32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }
    uint64_t Word(size_t w) const { return w < words_.size() ? words_[w] : 0; }

private:
    std::vector<uint64_t> words_;
};

// What the user pointer of a Bullet collision object refers to. The records are laid out for the
// passes that run every step over a crowd of them: what those read of each comes first, in the
// first cache line (or two, for a body), and what only a rebuild reads comes after.
struct ObjectProxy {
    enum class Kind : uint8_t { Static, Trigger, Body };
    Kind kind = Kind::Static;
    // Its transform's world placement may have changed since the sync last read it (`moved`),
    // or since the triggers riding on bodies were last placed (`rideMoved`); set by the
    // transform's watcher (see Placement), so what stood still is passed over unread.
    bool moved = true;
    bool rideMoved = true;
    // A body's: its settings (and the world's gravity and step length) are still the ones the
    // step's push last found applied, as BodyProxy::seen holds them; cleared by every write of a
    // setting, a change of gravity or step length and a new configuration, so that while it
    // stands the settings need no comparing.
    bool settingsSeen = false;
    // Counts the placements of this proxy's own object by the engine (made, or moved by
    // BulletWorld::Move). Statics and triggers are placed by nothing else, so while the count
    // stands still, such an object stands where it stood; a body's object is also moved by the
    // library's step, so for a body it tells nothing.
    uint32_t placements = 0;
    uint64_t id = 0;
    uint32_t layerBits = 0;  // the collider's layer, or the layers of a body's solids
    // Its place in the table's list of its kind, and that list's notices (null while it is out of
    // the table).
    uint32_t slot = 0;
    Notices* notices = nullptr;
    void Notice() {
        if (notices) notices->Mark(slot);
    }
    bool Noticed() const { return notices && notices->Marked(slot); }
};
static_assert(sizeof(ObjectProxy) == 32, "the shared head of the proxies fits in half a cache line");

// One collider. Triggers and static solids own a Bullet object; solids attached to a body are a
// child of the body's compound shape instead. The shape's user pointer always points here.
// Each starts on a cache line, so that its first line is the one described.
struct alignas(64) ColliderProxy : ObjectProxy {
    // In the first line with the head: what the trigger tests (which pairs report) and the
    // deliveries of their callbacks read, and the flags of the per-step check of every collider.
    BodyProxy* body = nullptr;  // the body it moves with; null: static
    GameObject* owner = nullptr;
    Collider* collider = nullptr;
    uint32_t collidesWith = 0;  // the layers this collider's layer collides with
    bool attachmentDirty = true;
    bool stale = true;  // shape, trigger flag, layer or attachment changed: rebuild before use
    bool isTrigger = false;

    int layer = 0;
    ShapeKey key;
    Transform* transform = nullptr;  // the collider's, kept at hand for the per-step checks
    ShapeKind shapeKind = ShapeKind::Box;
    Transform* parentSeen = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object (static solid or trigger)
    int childIndex = -1;                         // index in the body's compound

    Pose pose;  // the object's world pose (own object) or its pose relative to the body (child)
    // For a child of a body on another object: the two world poses `pose` was computed from, so
    // an unmoved pair needs no recomputation.
    Pose ownSeen, bodySeen;

    bool ownsObject() const { return object != nullptr; }
};

// One Rigidbody and its compound of solid colliders, starting on a cache line.
struct alignas(64) BodyProxy : ObjectProxy {
    // Room for the colliders a body usually has, taken when it is made rather than when its
    // colliders join it in a later step.
    BodyProxy() {
        solids.reserve(4);
        triggers.reserve(4);
    }
    // A new proxy that takes these (emptied) lists, with the room they have.
    BodyProxy(std::vector<ColliderProxy*>&& solidRoom, std::vector<ColliderProxy*>&& triggerRoom)
        : solids(std::move(solidRoom)), triggers(std::move(triggerRoom)) {
        solids.clear();
        triggers.clear();
    }
    // The first two lines: what the step's push and pull of a body read.
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    GameObject* owner = nullptr;  // the body's object, which hears its colliders' callbacks too
    std::unique_ptr<btRigidBody> body;
    Pose lastPose;  // the Transform's pose after the last push or pull
    Vector3 preStepVelocity{};
    // Settings as last applied to Bullet (more below).
    float mass = 1.f;
    float dampingStep = 0.f;
    bool kinematic = false;
    bool awake = true;
    bool boundsDirty = true;  // moved by code since its bounds were last refreshed
    bool stale = true;        // its colliders changed: rebuild the compound and mass properties

    // The compound of its solids, or btEmptyShape with none; null when the body uses its one
    // centred collider's shape directly.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderProxy*> solids;       // in compound child order
    std::vector<ColliderProxy*> triggers;
    ColliderProxy* single = nullptr;  // the only solid, if there is just one
    Vector3 unitInertia{1, 1, 1};  // local inertia for a mass of 1

    uint32_t constraints = 0;
    bool useGravity = true;
    Vector3 appliedGravity{};
    float drag = -1.f, angularDrag = -1.f;
    bool inWorld = false;

    // The bits of the component's settings (mass, drag, angular drag, gravity flag, kinematic
    // flag, constraints) and of the world's gravity when the step's push last found them all
    // applied: while they are the same bits, nothing of them needs applying again.
    struct SettingsSeen {
        bool valid = false;
        uint32_t mass = 0, drag = 0, angularDrag = 0, constraints = 0;
        bool useGravity = false, isKinematic = false;
        uint32_t gravity[3] = {};
    } seen;

    // A kinematic body's velocities as Bullet last derived them from a step in which it stood
    // still (placed where it was placed before): while nothing changes them, the next such
    // derivation would give the same bits, so it is not done again.
    // Counts what may change a kinematic body's placement or velocities inside Bullet: a
    // placement by code, a new configuration, and a step in which it shared a contact manifold
    // with another body (the solver writes back the velocities of every body it touched).
    uint32_t kinematicChanges = 0;
    struct StillState {
        bool valid = false;
        uint32_t changes = 0;  // kinematicChanges when the state was last found or confirmed
        btScalar step = 0;
        // Read only while valid; set so that a proxy can be made anew by assignment.
        btTransform at = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    } still;

    bool dynamic() const { return !kinematic; }
};

// The proxies kept in line with one transform (a collider and its body, on one object, usually):
// its watcher, which marks them all when the transform's world placement may have changed. The
// first few are held in place, so the mark reads no list of its own: a placement is one cache line.
struct alignas(64) Placement final : Transform::Watcher {
    Transform* transform = nullptr;  // null while the placement waits for reuse
    // Set while a dynamic body on this transform writes its step's placement back into it: of
    // what the body and the colliders moving with it keep, only the placement of the triggers
    // riding on the body is out of date then (see BodyMotion::Pull). Any other user hears of
    // the move as ever.
    const BodyProxy* writer = nullptr;

    void Add(ObjectProxy* user) {
        if (count_ >= kNear && !far_) far_ = std::make_unique<std::vector<ObjectProxy*>>();
        if (count_ < kNear) near_[count_] = user;
        else far_->push_back(user);
        ++count_;
    }
    // Takes the user out; the ones after it keep their order.
    void Remove(const ObjectProxy* user) {
        for (uint32_t i = 0; i < count_; ++i) {
            if (At(i) != user) continue;
            for (uint32_t k = i + 1; k < count_; ++k) At(k - 1) = At(k);
            --count_;
            if (count_ >= kNear) far_->pop_back();
            return;
        }
    }
    bool empty() const { return count_ == 0; }
    template <class F>
    void ForEachUser(F&& visit) const {
        for (uint32_t i = 0; i < count_ && i < kNear; ++i) visit(near_[i]);
        if (count_ > kNear)
            for (ObjectProxy* u : *far_) visit(u);
    }

    void WorldMayHaveMoved() override {
        ForEachUser([this](ObjectProxy* u) {
            u->rideMoved = true;
            if (writer && WritersOwn(*u)) return;
            u->moved = true;
            u->Notice();
        });
    }
    // The object's layer: its colliders' settings.
    void ObjectSettingsChanged() override {
        ForEachUser([](ObjectProxy* u) {
            if (u->kind != ObjectProxy::Kind::Body) u->Notice();
        });
    }

private:
    bool WritersOwn(const ObjectProxy& u) const {
        return &u == writer || (u.kind != ObjectProxy::Kind::Body && static_cast<const ColliderProxy&>(u).body == writer);
    }
    static constexpr uint32_t kNear = 3;
    ObjectProxy*& At(uint32_t i) { return i < kNear ? near_[i] : (*far_)[i - kNear]; }
    ObjectProxy* near_[kNear] = {};
    uint32_t count_ = 0;
    // The users after the first few, in order; made for the first placement that has more, and
    // kept with it for reuse.
    std::unique_ptr<std::vector<ObjectProxy*>> far_;
};
static_assert(sizeof(Placement) == 64, "a placement fits in one cache line");

inline ObjectProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectProxy*>(o->getUserPointer()) : nullptr;
}
inline ColliderProxy* ColliderOf(const btCollisionShape* s) {
    return s ? static_cast<ColliderProxy*>(s->getUserPointer()) : nullptr;
}
inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

}  // namespace engine::detail
