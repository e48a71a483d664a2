#pragma once
// Internal to the physics module: reads a collider's shape description and makes its Bullet
// shape, in world scale (Bullet shapes are never scaled afterwards; a new scale makes a new shape).
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

struct ShapeBuilder {
    static ShapeKind KindOf(const Collider& c);
    static ShapeKey ReadKey(const Collider& c, ShapeKind kind, const Transform& t);
    // Whether ReadKey would give this key now (compared in place, nothing built). Inline, as
    // are PoseOf's reads, because the per-step checks ask both of every collider.
    static bool KeyIs(const Collider& c, const ShapeKey& key, const Transform& t);
    // The same for the collider's own fields only (all but the scale).
    static bool FieldsAre(const Collider& c, const ShapeKey& key);
    static std::unique_ptr<btCollisionShape> Make(const ShapeKey& key);
    // The world pose of a transform (position and rotation, no scale).
    static Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }
    // Where a shape with this key sits, given its object's pose.
    static btTransform Place(const Pose& objectPose, const ShapeKey& key);
};

inline bool ShapeBuilder::KeyIs(const Collider& c, const ShapeKey& key, const Transform& t) {
    return FieldsAre(c, key) && t.lossyScale() == key.scale;
}

inline bool ShapeBuilder::FieldsAre(const Collider& c, const ShapeKey& key) {
    if (!(c.center == key.center)) return false;
    switch (key.kind) {
        case ShapeKind::Box:
            if (!(static_cast<const BoxCollider&>(c).size == key.dims)) return false;
            break;
        case ShapeKind::Sphere:
            if (!(Vector3{static_cast<const SphereCollider&>(c).radius, 0.f, 0.f} == key.dims)) return false;
            break;
        case ShapeKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            if (!(Vector3{cap.radius, cap.height, static_cast<float>(cap.direction)} == key.dims)) return false;
            break;
        }
    }
    return true;
}

}  // namespace engine::detail
