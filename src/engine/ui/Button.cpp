/*
 * Pointer clicks go through Click, so pointer and code pass the same checks before any event is
 * raised.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

bool Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    // Without an engine or interface system this step is skipped and onClick is still raised;
    // otherwise buttonClicked comes first.
    if (Engine* e = Engine::CurrentOrNull())
        if (UISystem* ui = e->findSystem<UISystem>()) ui->buttonClicked.Raise(*this);
    onClick.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
