#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, and the
// hierarchy. World values are computed from the parent chain when first read and kept until a
// local value of this transform or of one above it changes. Each of the three world values is
// kept apart: turning an object leaves its own world position and scale as they were, so only
// the world rotation is computed again (and everything below it).
#include <string>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 position() const { return World().worldPosition_; }
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return World().worldRotation_; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const { return World().worldScale_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        if (laidOut_) ++layoutInputs_;
        Moved(kPosition, kPosition);
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Moved(kRotation, kPosition | kRotation);
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        if (laidOut_) ++layoutInputs_;
        Moved(kScale, kPosition | kScale);
    }

    // Interface objects: a write to their local position or scale is an input of the next layout
    // pass. The count of such inputs (and of the interface's own changes) lets a pass with no new
    // input be skipped.
    void MarkLaidOut() { laidOut_ = true; }
    static uint64_t layoutInputs() { return layoutInputs_; }
    static void LayoutInputChanged() { ++layoutInputs_; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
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
    enum Stale : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7 };
    // A local value changed: the world values `own` of this transform are stale, and the values
    // `below` of everything under it (a child's world position depends on all three of its
    // parent's world values, its rotation on the parent's rotation, its scale on the scale).
    // A value stale somewhere is stale everywhere below, and a stale own value has its `below`
    // already stale in the children, so the walks stop where nothing new is marked.
    void Moved(std::uint8_t own, std::uint8_t below) {
        if ((stale_ & own) == own) return;
        stale_ |= own;
        for (Transform* c : children_) c->MovedBelow(below);
    }
    void MovedBelow(std::uint8_t values) {
        if ((stale_ & values) == values) return;
        stale_ |= values;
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

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable std::uint8_t stale_ = kAll;
    bool laidOut_ = false;
    static inline uint64_t layoutInputs_ = 0;
};

}  // namespace engine
