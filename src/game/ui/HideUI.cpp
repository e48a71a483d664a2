/*
 * The pointer events only record the press and its starting moment; Update measures the hold
 * against the wall clock.
 */
#include "game/ui/HideUI.h"

#include "game/app/MenuUI.h"

void HideUI::OnPointerDown(const engine::PointerEventData& /*e*/) {
    pressing = true;
    time = engine::Engine::Current().clock().Now();
}

void HideUI::OnPointerUp(const engine::PointerEventData& /*e*/) { pressing = false; }

void HideUI::Update() {
    if (!pressing) return;
    if (engine::Engine::Current().clock().Now() - time < kHoldSeconds) return;
    // Cleared before hiding, so a finger kept down does not trigger it again on the next frame.
    pressing = false;
    if (MenuUI* root = MenuUI::Instance()) root->HideUI();
}
