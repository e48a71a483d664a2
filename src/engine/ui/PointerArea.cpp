/*
 * Turns pointer calls into events and a pressed state, on an object that is given a rectangle if
 * it has none.
 */
#include "engine/ui/PointerArea.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void PointerArea::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

bool PointerArea::CatchesPointer() const {
    return raycastTarget && isActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(gameObject());
}

void PointerArea::OnPointerDown(const PointerEventData& e) {
    // Set before raising, so listeners reading pressed() see the new state.
    pressed_ = true;
    onPointerDown.Raise(e);
}

void PointerArea::OnPointerUp(const PointerEventData& e) {
    pressed_ = false;
    onPointerUp.Raise(e);
}

}  // namespace engine
