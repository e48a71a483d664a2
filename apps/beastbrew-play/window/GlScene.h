#pragma once
// Draws the 3D view of a SceneFrame with OpenGL 3.3: every primitive lit by one directional light
// and a sky/ground ambient term, see-through shapes blended after the solid ones, laser beams
// unlit. Culling stays off: the engine's view matrix mirrors z, so winding cannot be relied on,
// and the depth test hides back faces of the closed primitives anyway.
#include <memory>

#include "model/SceneView.h"
#include "window/GlHeaders.h"
#include "window/PrimitiveMesh.h"

namespace play {

class GlScene {
public:
    GlScene();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // Clears the window to the camera's background (or a dark grey without a camera) and draws.
    void Draw(const SceneFrame& frame, int width, int height);

private:
    void DrawShape(const ShapeDraw& d);
    const PrimitiveMesh& Mesh(Primitive p) const;

    GLuint program_ = 0;
    GLint uModel_ = -1, uViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uEmissive_ = -1, uLight_ = -1, uCamera_ = -1;
    std::unique_ptr<PrimitiveMesh> cube_, sphere_, cylinder_;
};

}  // namespace play
