/*
 * Gives a shape a new material at construction and works out its world box from its kind, its
 * dimensions and the object's matrix.
 */
#include "engine/render/Shape.h"

#include <algorithm>

namespace engine {

Shape::Shape(Kind k, Color c) : kind(k) {
    auto m = std::make_shared<Material>("Shape");
    m->SetColor(c);
    SetSharedMaterial(std::move(m));
}

Color Shape::color() const {
    auto m = sharedMaterial();
    return m ? m->color() : Color::white();
}

Vector3 Shape::localExtents() const {
    switch (kind) {
        case Kind::Box: return size * 0.5f;
        case Kind::Sphere: return Vector3::one() * radius;
        case Kind::Capsule: {
            Vector3 e = Vector3::one() * radius;
            // A capsule is never shorter than its two round ends: radius 0.5 with height 0.6 gives
            // 0.5, with height 2 gives 1.
            const float half = std::max(height * 0.5f, radius);
            if (direction == 0) e.x = half;
            else if (direction == 2) e.z = half;
            else e.y = half;
            return e;
        }
    }
    return size * 0.5f;
}

Bounds Shape::bounds() const {
    return Bounds(center, localExtents() * 2.f).Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
