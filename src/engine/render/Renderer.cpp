/*
 * Keeps each slot's shared material and this renderer's copy of it, putting the copy into the
 * shared slot on first read.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    sharedMaterials_[0] = std::move(m);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) { sharedMaterials_ = std::move(ms); }

Material* Renderer::OwnCopy(size_t slot) {
    // Both lists need the slot; the list of copies only grows, so it may be longer than the
    // materials.
    if (ownCopies_.size() < sharedMaterials_.size()) ownCopies_.resize(sharedMaterials_.size());
    std::shared_ptr<Material>& shared = sharedMaterials_[slot];
    if (shared && shared == ownCopies_[slot]) return shared.get();
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    if (shared) copy->name = shared->name + " (Instance)";
    ownCopies_[slot] = copy;
    shared = std::move(copy);
    return shared.get();
}

Material* Renderer::material() {
    // An empty list gets one null slot, which OwnCopy fills with a default material.
    if (sharedMaterials_.empty()) sharedMaterials_.resize(1);
    return OwnCopy(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials_.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

}  // namespace engine
