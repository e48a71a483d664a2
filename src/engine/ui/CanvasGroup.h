#pragma once
// Settings shared by everything under an object: an opacity that multiplies the colours drawn
// below it, whether the controls below can be used, and whether they catch the pointer at all.
// Groups nest (opacities multiply, switches combine) up to a group that ignores its parents.
// A disabled group has no effect.
#include "engine/core/Core.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float a);

    // The combined effect of the groups on an object and above it.
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);

private:
    float alpha_ = 1.f;
};

}  // namespace engine
