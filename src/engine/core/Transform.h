#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, and the
// hierarchy. World values are computed from the parent chain when first read and kept until a
// local value of this transform or of one above it changes.
#include <string>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        if (laidOut_) ++layoutInputs_;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        if (laidOut_) ++layoutInputs_;
        Moved();
    }

    // Interface objects: a write to their local position or scale is an input of the next layout
    // pass. The count of such inputs (and of the interface's own changes) lets a pass with no new
    // input be skipped.
    void MarkLaidOut() { laidOut_ = true; }
    static uint64_t layoutInputs() { return layoutInputs_; }
    static void LayoutInputChanged() { ++layoutInputs_; }

    // One observer may keep a copy of this transform's world placement (the physics world does).
    // It hears when that placement may have changed: at the first local change here or above
    // after each read of the world values, so it need not compare placements of what stood still.
    class Watcher {
    public:
        virtual void WorldMayHaveMoved() = 0;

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
    // A local value changed: this transform's world values and those of everything below it are
    // stale. A stale transform only ever has stale ones below it, so the walk stops at the first.
    void Moved() {
        if (worldStale_) return;
        worldStale_ = true;
        if (watcher_) watcher_->WorldMayHaveMoved();
        for (Transform* c : children_) c->Moved();
    }
    void SetParentPointer(Transform* p) {
        parent_ = p;
        Moved();
    }
    const Transform& World() const {
        if (worldStale_) UpdateWorld();
        return *this;
    }
    void UpdateWorld() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    Watcher* watcher_ = nullptr;
    std::vector<Transform*> children_;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool worldStale_ = true;
    bool laidOut_ = false;
    static inline uint64_t layoutInputs_ = 0;
};

}  // namespace engine
