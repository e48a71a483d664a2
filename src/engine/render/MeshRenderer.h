#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    // The mesh's box in world space; the object's position when there is no mesh.
    Bounds bounds() const override;
};

}  // namespace engine
