/*
 * Keeps an object's place in the hierarchy and works out its world placement on demand. Local
 * values are what is stored; world values are a cache whose outdated parts are flagged in stale_
 * and recomputed through the parent. World setters convert into the parent's frame and store local
 * values. A lazy look turn is kept as its inputs until the rotation is needed. Changes of parent
 * or sibling order are reported to the engine and to the parents involved.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyMoves.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::UpdateWorld() const {
    // Must come first: it writes localRotation_, from which the world rotation below is made.
    if (stale_ & kTurn) ApplyTurn();
    if (parent_) {
        const Transform& p = parent_->World();
        // Scaled, turned, then moved by the parent: under a parent at (10, 0, 0) with scale 2 and
        // no rotation, local (1, 0, 0) lands at (12, 0, 0).
        if (stale_ & kPosition)
            worldPosition_ = p.worldPosition_ + p.worldRotation_ * Vector3::Scale(p.worldScale_, localPosition_);
        if (stale_ & kRotation) worldRotation_ = p.worldRotation_ * localRotation_;
        if (stale_ & kScale) worldScale_ = Vector3::Scale(p.worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = 0;
}

// Brings position and scale up to date without computing a waiting turn, since neither depends on
// this object's own rotation. With no turn waiting it does the full update.
void Transform::UpdatePlacement() const {
    if (!(stale_ & kTurn)) {
        UpdateWorld();
        return;
    }
    if (!(stale_ & (kPosition | kScale))) return;
    if (parent_) {
        const Transform& p = parent_->World();
        if (stale_ & kPosition)
            worldPosition_ = p.worldPosition_ + p.worldRotation_ * Vector3::Scale(p.worldScale_, localPosition_);
        if (stale_ & kScale) worldScale_ = Vector3::Scale(p.worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldScale_ = localScale_;
    }
    // The rotation and turn flags stay set, so a later full update still does that work.
    stale_ &= kRotation | kTurn;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? (parent_->rotation().inverse() * q).normalized() : q);
}

// Multiplies full matrices up to the root, so it keeps the skew that an unevenly scaled parent
// gives a rotated child, which a separate position, rotation and scale cannot hold.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation(), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    const Transform& w = World();
    return w.worldPosition_ + w.worldRotation_ * Vector3::Scale(w.worldScale_, p);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 local = rotation().inverse() * (p - position());
    Vector3 s = lossyScale();
    // An axis with zero scale cannot be undone, so it gives 0 instead of infinity. With scale 2,
    // an offset of 6 gives 3.
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(local.x, s.x), div(local.y, s.y), div(local.z, s.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAtLazily(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    // Kept with the turn, so the result is what LookAt would give now, even if the parent rotates
    // before it is computed.
    const Quaternion parentRotation = parent_ ? parent_->rotation() : Quaternion::identity();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const bool hasParent = parent_ != nullptr;
    // Asking for the same turn again does nothing while it still waits or while localRotation_
    // holds its result. The comparison is bitwise, so 0 and -0 count as different, which costs
    // just a recompute.
    if (((stale_ & kTurn) || turn_.holds) && turn_.hasParent == hasParent && same(turn_.direction, dir) &&
        same(turn_.up, worldUp) && same(turn_.parentRotation, parentRotation))
        return;
    // Field by field: a whole new Turn would be built on the stack and copied over in pieces
    // that straddle its fields.
    turn_.direction = dir;
    turn_.up = worldUp;
    turn_.parentRotation = parentRotation;
    turn_.hasParent = hasParent;
    turn_.holds = false;
    stale_ |= kTurn;
    Moved(kRotation, kPosition | kRotation);
}

// Exactly what LookAt computes: SetRotation of the look rotation, taken into the parent's frame.
void Transform::ApplyTurn() const {
    stale_ &= static_cast<std::uint8_t>(~kTurn);
    const Quaternion q = Quaternion::LookRotation(turn_.direction, turn_.up);
    localRotation_ = turn_.hasParent ? (turn_.parentRotation.inverse() * q).normalized() : q;
    turn_.holds = true;
}

void Transform::RotateTowards(Vector3 direction, float maxDegrees) {
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::RotateTowards(rotation(), Quaternion::LookRotation(direction), maxDegrees));
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation((localRotation() * q).normalized());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned, then added back: half a turn about Y around the origin
    // takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A loop in the links would keep walks up the parents, such as root(), from ending.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Transform::SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before the links change, as these are worked out through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (Engine* e = Engine::CurrentOrNull()) e->HierarchyChanged();
    HierarchyMoves::Moved();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->SubtreeChanged();
    }
    SetParentPointer(newParent);
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->SubtreeChanged();
        Scene* from = gameObject()->scene_;
        Scene* to = parent_->gameObject()->scene_;
        if (from != to) Scene::MoveSubtree(gameObject(), from, to);
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 3 under a parent of scale 2 becomes local 1.5. Where the parent's scale is
        // 0, the world value itself is stored.
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Being active depends on the parents too, so it is worked out again under the new one.
    gameObject()->PropagateActive();
}

namespace {
// The first match of the path below t, trying every child with the path's first name in turn
// (views into the caller's path, so nothing is copied).
Transform* FindBelow(const Transform& t, std::string_view path) {
    // For "Arm/Hand" the head is Arm, and Hand is then searched below each child named Arm.
    // Without a slash the head is the whole path.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : t.children()) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = FindBelow(*c, path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}
}  // namespace

Transform* Transform::Find(const std::string& path) const { return FindBelow(*this, path); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    // Child order decides which match Find meets first, so a reorder is reported just as a change
    // of parent is.
    if (Engine* e = Engine::CurrentOrNull()) e->HierarchyChanged();
    HierarchyMoves::Moved();
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
    parent_->SubtreeChanged();
}

}  // namespace engine
