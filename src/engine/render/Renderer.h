#pragma once
// Base of everything drawn in the world. It is drawn while it is enabled and its object is
// active. Its materials are shared (content hands the same material to many renderers) until
// material() is read: then the renderer gets its own copy, keeps it, and later writes through
// material() change only this renderer.
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;

    bool isVisible() const { return isActiveAndEnabled(); }

    // The first material slot, shared.
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    // The renderer's own copy of the first material (created on first use; a renderer without
    // any material gets a fresh default one).
    Material* material();
    // Own copies of every slot.
    std::vector<Material*> materials();

    // World-space box around what is drawn; a point at the object's position when unknown.
    virtual Bounds bounds() const { return Bounds(transform()->position(), Vector3::zero()); }

private:
    Material* OwnCopy(size_t slot);
    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    // The copies this renderer made, per slot; a slot whose shared material is no longer its
    // copy (content assigned another one) gets a new copy on the next read.
    std::vector<std::shared_ptr<Material>> ownCopies_;
};

}  // namespace engine
