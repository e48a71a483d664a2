/*
 * Bakes the active meshes under an object into one: it gathers the holders with their world
 * matrices, switches their objects off and puts the result on its own holder.
 */
#include "game/util/CoblineMeshes.h"

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void CoblineMeshes::CoblineMeshesStart() {
    engine::MeshFilter* own = GetComponent<engine::MeshFilter>();
    if (!own) {
        engine::Log::Error("CoblineMeshes '" + name() + "' has no mesh holder of its own");
        return;
    }
    // Active holders only, this object's own among them; each source keeps its world placement.
    const std::vector<engine::MeshFilter*> holders = gameObject()->GetComponentsInChildren<engine::MeshFilter>();
    std::vector<engine::CombineInstance> sources;
    sources.reserve(holders.size());
    for (engine::MeshFilter* holder : holders)
        sources.push_back({holder->sharedMesh, holder->transform()->localToWorldMatrix()});
    for (engine::MeshFilter* holder : holders) holder->gameObject()->SetActive(false);
    // A new mesh is filled because the object's current one may itself be among the sources.
    auto combined = std::make_shared<engine::Mesh>();
    combined->CombineMeshes(sources);
    own->sharedMesh = std::move(combined);
    // The loop above switched this object off too, since its own holder is in the list.
    gameObject()->SetActive(true);
}
