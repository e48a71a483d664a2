/*
 * Flattens the loaded scenes into lists of unit primitives with world matrices, along with the
 * main camera's matrices. Collect filters objects by active state, culling mask and visibility,
 * has Primitives split each remaining shape, then fills in the glow and depth that Primitives
 * leaves at their defaults. Opaque draws keep scene order; transparent ones are sorted.
 */
#include "model/SceneView.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Shape.h"
#include "game/monsters/Laser.h"

namespace play {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

Matrix4x4 Translate(Vector3 t) { return Matrix4x4::TRS(t, engine::Quaternion::identity(), Vector3::one()); }
Matrix4x4 Scale(Vector3 s) { return Matrix4x4::TRS(Vector3::zero(), engine::Quaternion::identity(), s); }

// A basis whose y column is the capsule's axis (0 = x, 1 = y, 2 = z).
Matrix4x4 AxisBasis(int direction) {
    Matrix4x4 b;
    if (direction == 0) {
        // Swaps the x and y columns, so the cylinder's own y axis comes out along world x before
        // the shape's transform applies. Swapping two axes also mirrors, which does not alter the
        // outline of a symmetric cylinder.
        b.at(0, 0) = 0; b.at(1, 0) = 1;
        b.at(0, 1) = 1; b.at(1, 1) = 0;
    } else if (direction == 2) {
        b.at(1, 1) = 0; b.at(2, 1) = 1;
        b.at(1, 2) = 1; b.at(2, 2) = 0;
    }
    return b;
}

Vector3 AxisVector(int direction) {
    if (direction == 0) return Vector3::right();
    if (direction == 2) return Vector3::forward();
    return Vector3::up();
}

// Laser beams glow: every shape on an object that carries a laser, or below one.
bool UnderLaser(const engine::GameObject* go) { return go->GetComponentInParent<Laser>() != nullptr; }

bool Seen(const engine::Camera& camera, const engine::GameObject* go) {
    return engine::LayerMask::Contains(camera.cullingMask, go->layer);
}

}  // namespace

std::vector<ShapeDraw> SceneView::Primitives(const engine::Shape& shape) {
    const Matrix4x4 world = shape.transform()->localToWorldMatrix();
    const engine::Color color = shape.color();
    std::vector<ShapeDraw> out;
    // The rightmost matrix acts first: the unit primitive is sized and placed in the shape's local
    // space, then carried into the world.
    auto add = [&](Primitive p, const Matrix4x4& local) { out.push_back({p, world * local, color, false, 0.f}); };
    switch (shape.kind) {
        case engine::Shape::Kind::Box:
            add(Primitive::Cube, Translate(shape.center) * Scale(shape.size));
            break;
        case engine::Shape::Kind::Sphere:
            add(Primitive::Sphere, Translate(shape.center) * Scale(Vector3::one() * (2.f * shape.radius)));
            break;
        case engine::Shape::Kind::Capsule: {
            const float d = 2.f * shape.radius;
            // The height includes both round ends. Radius 0.5 and height 2 give d = 1 and body =
            // 1, with spheres centred 0.5 either side of the middle, so the tips lie at -1 and 1.
            // When the height is no more than the diameter, body is 0: the cylinder is left out
            // and the two spheres coincide.
            const float body = std::max(0.f, shape.height - d);
            const Vector3 axis = AxisVector(shape.direction);
            if (body > 0.f) add(Primitive::Cylinder, Translate(shape.center) * AxisBasis(shape.direction) * Scale({d, body, d}));
            for (float end : {-0.5f, 0.5f})
                add(Primitive::Sphere, Translate(shape.center + axis * (body * end)) * Scale(Vector3::one() * d));
            break;
        }
    }
    return out;
}

SceneFrame SceneView::Collect() {
    SceneFrame frame;
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the frame goes back with hasCamera false and both lists empty, so
    // check that flag before using the matrices.
    if (!camera) return frame;
    frame.hasCamera = true;
    frame.view = camera->worldToCameraMatrix();
    frame.projection = camera->projectionMatrix();
    frame.cameraPosition = camera->transform()->position();
    frame.clear = camera->backgroundColor;
    for (const auto& scene : engine::Engine::Current().scenes()) {
        if (!scene->isLoaded()) continue;
        for (const auto& go : scene->objects()) {
            if (!go->activeInHierarchy() || !Seen(*camera, go.get())) continue;
            for (engine::Shape* shape : go->GetComponents<engine::Shape>()) {
                if (!shape->isVisible()) continue;
                const bool glow = UnderLaser(go.get());
                for (ShapeDraw d : Primitives(*shape)) {
                    d.emissive = glow;
                    // The fourth column of the model matrix is its translation, which is the
                    // primitive's centre. Each part of a capsule therefore gets its own depth and
                    // sorts separately.
                    const Vector3 at{d.model.at(0, 3), d.model.at(1, 3), d.model.at(2, 3)};
                    d.depth = Vector3::Distance(at, frame.cameraPosition);
                    (d.color.a < 0.999f ? frame.transparent : frame.opaque).push_back(d);
                }
            }
        }
    }
    // Blending needs the farther surfaces drawn first. Distances are taken to centres, and draws
    // at equal depth have no guaranteed order because std::sort is not stable.
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const ShapeDraw& a, const ShapeDraw& b) { return a.depth > b.depth; });
    return frame;
}

}  // namespace play
