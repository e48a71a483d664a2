#pragma once
// Internal to the physics module: reads a collider's shape description and makes its Bullet
// shape, in world scale (Bullet shapes are never scaled afterwards; a new scale makes a new shape).
#include <memory>

#include "engine/physics/detail/Proxies.h"

namespace engine::detail {

struct ShapeBuilder {
    static ShapeKind KindOf(const Collider& c);
    static ShapeKey ReadKey(const Collider& c, ShapeKind kind, const Transform& t);
    // Whether ReadKey would give this key now (compared in place, nothing built).
    static bool KeyIs(const Collider& c, const ShapeKey& key, const Transform& t);
    static std::unique_ptr<btCollisionShape> Make(const ShapeKey& key);
    // The world pose of a transform (position and rotation, no scale).
    static Pose PoseOf(const Transform& t);
    // Where a shape with this key sits, given its object's pose.
    static btTransform Place(const Pose& objectPose, const ShapeKey& key);
};

}  // namespace engine::detail
