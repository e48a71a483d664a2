/*
 * Copies the shared mesh on first use, or again after another was assigned; without one it makes
 * an empty mesh.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (sharedMesh && sharedMesh == ownCopy_) return sharedMesh.get();
    ownCopy_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    if (sharedMesh) ownCopy_->name = sharedMesh->name + " Instance";
    sharedMesh = ownCopy_;
    return sharedMesh.get();
}

}  // namespace engine
