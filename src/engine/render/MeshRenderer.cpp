/*
 * Turns the mesh's local box into world space, falling back to the base class's point when there
 * are no vertices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->sharedMesh || f->sharedMesh->vertices.empty()) return Renderer::bounds();
    return f->sharedMesh->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
