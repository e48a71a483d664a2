#pragma once
// What the 3D view shows this frame, read from the running engine: the main camera's matrices and
// every visible Shape as unit primitives placed in the world. A capsule becomes a cylinder and two
// spheres. Nothing here touches OpenGL, so the extraction is tested headlessly.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Shape;
}

namespace play {

// Unit primitives centred on the origin: a cube of side 1, a sphere of diameter 1, a cylinder of
// diameter 1 and height 1 along y.
enum class Primitive { Cube, Sphere, Cylinder };

struct ShapeDraw {
    Primitive primitive = Primitive::Cube;
    engine::Matrix4x4 model;  // unit primitive to world
    engine::Color color;
    bool emissive = false;    // drawn unlit at full brightness (laser beams)
    float depth = 0.f;        // distance from the camera, for sorting see-through shapes
};

struct SceneFrame {
    bool hasCamera = false;
    engine::Matrix4x4 view;
    engine::Matrix4x4 projection;
    engine::Vector3 cameraPosition{};
    engine::Color clear{0.f, 0.f, 0.f, 1.f};
    std::vector<ShapeDraw> opaque;
    // Shapes with alpha below one, farthest first.
    std::vector<ShapeDraw> transparent;
};

class SceneView {
public:
    static SceneFrame Collect();
    // The world placements of one shape's primitives (one, or three for a capsule), without the
    // camera-dependent fields.
    static std::vector<ShapeDraw> Primitives(const engine::Shape& shape);
};

}  // namespace play
