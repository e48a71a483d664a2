#pragma once
// A simple visual stand-in for a model: a box, sphere or capsule in the object's local space,
// drawn in the colour of its material. Content gives objects shapes so a front-end can draw the
// world without art; the game never reads them.
#include "engine/render/Renderer.h"

namespace engine {

class Shape final : public Renderer {
public:
    enum class Kind { Box, Sphere, Capsule };

    explicit Shape(Kind k = Kind::Box, Color c = Color::white());

    Kind kind = Kind::Box;
    Vector3 center{};          // local offset
    Vector3 size{1, 1, 1};     // box
    float radius = 0.5f;       // sphere and capsule
    float height = 2.f;        // capsule, end to end
    int direction = 1;         // capsule axis: 0 = x, 1 = y, 2 = z

    // The colour the shape is drawn in: the main colour of its material. Setting it goes to the
    // shape's own material copy, so shapes that share a material do not change together.
    Color color() const;
    void SetColor(Color c) { material()->SetColor(c); }

    // Local half-size of the shape before the object's scale.
    Vector3 localExtents() const;
    Bounds bounds() const override;
};

}  // namespace engine
