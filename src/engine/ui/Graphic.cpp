/*
 * Combines a graphic's own settings with its surroundings: its rectangle finds the nearest canvas,
 * and canvas groups scale its alpha or stop it catching the pointer.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

Color Graphic::drawnColor() const {
    Color c = color;
    // An alpha of 0.8 under two groups at 0.5 is drawn at 0.2.
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

bool Graphic::CatchesPointer() const {
    return raycastTarget && isActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(gameObject());
}

}  // namespace engine
