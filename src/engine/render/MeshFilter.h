#pragma once
// Holds the mesh an object shows. sharedMesh is the mesh content assigned, possibly shared with
// other filters; mesh() gives this filter its own copy on first use, so edits through it stay local.
#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Mesh* mesh();

private:
    std::shared_ptr<Mesh> ownCopy_;
};

}  // namespace engine
