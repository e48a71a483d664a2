/*
 * Turns a collider into a Bullet shape in two stages. ReadKey copies the collider's dimensions,
 * centre and world scale into a ShapeKey, and Make builds the shape from that key alone, without
 * going back to the collider. Place then gives the shape's world transform, since the centre
 * offset is not part of the shape itself.
 */
#include "engine/physics/detail/ShapeBuilder.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/ShapeMath.h"

namespace engine::detail {

namespace {
// Bullet rounds box corners by the collision margin; keep it small so contacts near edges match
// the box, but not below a fraction of the box so thin boxes stay robust.
float BoxMargin(btVector3 half) { return std::min(0.01f, 0.25f * half.minAxis()); }
}  // namespace

ShapeKind ShapeBuilder::KindOf(const Collider& c) {
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    assert(dynamic_cast<const BoxCollider*>(&c) && "unknown collider type");
    return ShapeKind::Box;
}

// The kind must be the one KindOf gives for this same collider, because the casts below are
// unchecked.
ShapeKey ShapeBuilder::ReadKey(const Collider& c, ShapeKind kind, const Transform& t) {
    ShapeKey k;
    k.kind = kind;
    k.center = c.center;
    k.scale = t.lossyScale();
    switch (kind) {
        case ShapeKind::Box: k.dims = static_cast<const BoxCollider&>(c).size; break;
        case ShapeKind::Sphere: k.dims = {static_cast<const SphereCollider&>(c).radius, 0.f, 0.f}; break;
        case ShapeKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            // The direction travels as a float, and Make casts it back to an int.
            k.dims = {cap.radius, cap.height, static_cast<float>(cap.direction)};
            break;
        }
    }
    return k;
}

std::unique_ptr<btCollisionShape> ShapeBuilder::Make(const ShapeKey& key) {
    switch (key.kind) {
        case ShapeKind::Box: {
            btVector3 half = ToBt(BoxHalfExtents(key.dims, key.scale));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps the outer size when the margin changes and shrinks the inner box
            // instead. A smallest half extent of 0.02 gives a margin of 0.005.
            box->setMargin(BoxMargin(half));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(SphereRadius(key.dims.x, key.scale));
        case ShapeKind::Capsule: {
            auto d = CapsuleDimensions(key.dims.x, key.dims.y, static_cast<int>(key.dims.z), key.scale);
            // With no straight part left between the caps, the capsule is just a sphere.
            if (d.halfSegment <= 0.f) return std::make_unique<btSphereShape>(d.radius);
            // Bullet's capsule height is the distance between the cap centres, without the caps.
            const float h = 2.f * d.halfSegment;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, h);
            return std::make_unique<btCapsuleShape>(d.radius, h);
        }
    }
    return nullptr;
}

btTransform ShapeBuilder::Place(const Pose& objectPose, const ShapeKey& key) {
    // Scale comes before rotation, as the centre is in the object's own axes: centre (1,0,0) at
    // scale (2,1,1) is offset (2,0,0) before turning.
    Vector3 offset = objectPose.rotation * Vector3::Scale(key.center, key.scale);
    return btTransform(ToBt(objectPose.rotation), ToBt(objectPose.position + offset));
}

}  // namespace engine::detail
