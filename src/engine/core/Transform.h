#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, and the
// hierarchy. World values are computed from the parent chain when first read and kept until a
// local value of this transform or of one above it changes. Each of the three world values is
// kept apart: turning an object leaves its own world position and scale as they were, so only
// the world rotation is computed again (and everything below it).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 position() const { return Placement().worldPosition_; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return World().worldRotation_; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return Placement().worldScale_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        const bool input = laidOut_ && !(p == localPosition_);
        localPosition_ = p;
        Moved(kPosition, kPosition);
        if (input) layoutInput_(*this);
    }
    Quaternion localRotation() const {
        if (stale_ & kTurn) ApplyTurn();
        return localRotation_;
    }
    void SetLocalRotation(Quaternion q) {
        DropTurn();
        localRotation_ = q;
        Moved(kRotation, kPosition | kRotation);
    }
    Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        const bool input = laidOut_ && !(s == localScale_);
        localScale_ = s;
        Moved(kScale, kPosition | kScale);
        if (input) layoutInput_(*this);
    }

    // Interface objects: a write that changes their local position or scale is an input of the
    // layout. The interface model is told which object it was (a write of the value already there
    // tells nothing), so a layout pass lays out only what changed.
    using LayoutInput = void (*)(Transform&);
    void MarkLaidOut(LayoutInput onInput) {
        laidOut_ = true;
        layoutInput_ = onInput;
    }

    // One observer may keep a copy of this transform's world placement (the physics world does).
    // It hears when that placement may have changed: at the first local change here or above
    // after each read of the world values, so it need not compare placements of what stood still.
    class Watcher {
    public:
        virtual void WorldMayHaveMoved() = 0;
        // A setting of the transform's object changed (its layer).
        virtual void ObjectSettingsChanged() {}

    protected:
        ~Watcher() = default;
    };
    void SetWatcher(Watcher* w) { watcher_ = w; }
    Watcher* watcher() const { return watcher_; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    // LookAt with the rotation worked out when it is first read. The turn is fixed now, from the
    // positions and the parent's rotation as they are now, and every read of this transform's
    // rotation, or of the world placement of anything below it, sees exactly the value LookAt
    // would have written here; everything that hears of a change (the children, the watcher)
    // hears of it now, as with LookAt. An object turned every frame and seldom read (a label
    // facing a moving camera) pays for the turn only when it is read. A turn from the same
    // direction, up and parent rotation as the last one, while this transform still holds that
    // turn, changes nothing and tells nothing.
    void LookAtLazily(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    // Turns towards the direction by at most maxDegrees.
    void RotateTowards(Vector3 direction, float maxDegrees);
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    Transform* parent() const { return parent_; }
    // keepWorld: keep the world placement (the local values change); otherwise keep the local values.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    // Which world values are out of date.
    enum Stale : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7, kTurn = 8 };
    // A local value changed: the world values `own` of this transform are stale, and the values
    // `below` of everything under it (a child's world position depends on all three of its
    // parent's world values, its rotation on the parent's rotation, its scale on the scale).
    // A value stale somewhere is stale everywhere below, and a stale own value has its `below`
    // already stale in the children, so the walks stop where nothing new is marked. A world
    // value is only ever fresh when all it depends on is, so the watcher, told whenever a value
    // turns stale, hears of every change to what it read since it last read it.
    void Moved(std::uint8_t own, std::uint8_t below) {
        if ((stale_ & own) == own) return;
        stale_ |= own;
        if (watcher_) watcher_->WorldMayHaveMoved();
        for (Transform* c : children_) c->MovedBelow(below);
    }
    void MovedBelow(std::uint8_t values) {
        if ((stale_ & values) == values) return;
        stale_ |= values;
        if (watcher_) watcher_->WorldMayHaveMoved();
        for (Transform* c : children_) c->MovedBelow(values);
    }
    void SetParentPointer(Transform* p) {
        parent_ = p;
        Moved(kAll, kAll);
    }
    const Transform& World() const {
        if (stale_) UpdateWorld();
        return *this;
    }
    void UpdateWorld() const;
    // The world position and scale up to date, which a turn still to be worked out leaves as they
    // are: reading them does not work it out. A transform whose only stale value is the rotation
    // of such a turn (a label turned every frame and never read) is read as it stands, without a
    // call; any other stale value brings the whole placement up to date as before.
    const Transform& Placement() const {
        if (stale_ && (stale_ & (kPosition | kScale | kTurn)) != kTurn) UpdatePlacement();
        return *this;
    }
    void UpdatePlacement() const;

    // A turn of LookAtLazily: what it was made from. While kTurn is set in stale_ the local
    // rotation is the one this turn gives and has not been worked out yet (kRotation is then set
    // too, so the first read of a world value works it out); `holds` says the local rotation is
    // still the one it gave once worked out (nothing wrote another since).
    struct Turn {
        Vector3 direction{}, up{};
        Quaternion parentRotation{};
        bool hasParent = false;
        bool holds = false;
    };
    void ApplyTurn() const;
    void DropTurn() {
        stale_ &= static_cast<std::uint8_t>(~kTurn);
        turn_.holds = false;
    }

    Vector3 localPosition_{};
    mutable Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    Watcher* watcher_ = nullptr;
    std::vector<Transform*> children_;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable std::uint8_t stale_ = kAll;
    bool laidOut_ = false;
    // Kept in place (not on the heap), so a label made in the middle of a game allocates nothing
    // for its turns.
    mutable Turn turn_;
    static inline LayoutInput layoutInput_ = nullptr;
};

}  // namespace engine
