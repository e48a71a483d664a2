/*
 * Wires the optional close button to Close; a derived form that overrides InitInternal must call
 * this one to keep it.
 */
#include "game/ui/ButtonUIForm.h"

namespace Kelvo::UI {

void ButtonUIForm::InitInternal() {
    UIForm::InitInternal();
    if (CloseButton) CloseButton->onClick.Subscribe(this, [this] { Close(); });
}

}  // namespace Kelvo::UI
