/*
 * Runs the fixed steps of a form around its virtual ones. Show switches game input off before
 * ShowInternal and raises OnShow last; Hide switches it back on before HideInternal, and Close is
 * a Hide followed by OnClose.
 */
#include "game/ui/UIForm.h"

#if __has_include("game/app/InputController.h")
#include "game/app/InputController.h"
#define KELVO_UI_HAS_INPUT_CONTROLLER 1
#endif

namespace Kelvo::UI {

void UIForm::Init() {
    InitInternal();
    if (AutoHideOnInit) HideSilent();
}

void UIForm::Show() {
    if (BlockGameInput) SetGameInput(false);
    ShowInternal();
    OnShow.Raise(this);
}

void UIForm::Hide() {
    if (BlockGameInput) SetGameInput(true);
    HideInternal();
}

void UIForm::HideSilent() { gameObject()->SetActive(false); }

void UIForm::Close() {
    Hide();
    OnClose.Raise(this);
}

void UIForm::ShowInternal() { gameObject()->SetActive(true); }
void UIForm::HideInternal() { gameObject()->SetActive(false); }

void UIForm::SetGameInput(bool interactable) {
#ifdef KELVO_UI_HAS_INPUT_CONTROLLER
    // Without a controller instance the request is dropped; nothing here repeats it later.
    if (InputController* input = InputController::Instance()) input->SetInteractable(interactable);
#else
    (void)interactable;
#endif
}

}  // namespace Kelvo::UI
