#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (!onScreen()) return 1.f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    // Blend in log space, so a screen twice as wide and half as high stays at scale 1 at 0.5.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    if (!onScreen() || !isRootCanvas()) {
        const RectTransform* rt = GetComponent<RectTransform>();
        return rt ? rt->rect().size() : Vector2::zero();
    }
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { Engine::Current().system<UISystem>().Add(this); }

void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().findSystem<UISystem>()) ui->Remove(this);
}

}  // namespace engine
