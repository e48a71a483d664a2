/*
 * Shows the lose form on entry and passes its closing on to GameC. The handler is subscribed
 * before Show and removed by the close itself or by OnEnd.
 */
#include "game/app/LoseState.h"

#include "game/app/AppPlatform.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/ui/UIForm.h"

namespace {
// Null without a menu or a lose form, so callers check it.
Kelvo::UI::UIForm* LoseForm() {
    MenuUI* m = MenuUI::Instance();
    return m ? m->LoseForm() : nullptr;
}
}  // namespace

void LoseState::OnStart() {
    AppPlatform::HapticWarning();
    if (Kelvo::UI::UIForm* lose = LoseForm()) {
        lose->OnClose.Subscribe(this, &LoseState::OnLoseClosed);
        lose->Show();
    }
}

void LoseState::OnLoseClosed(Kelvo::UI::UIForm* form) {
    form->OnClose.Unsubscribe(this, &LoseState::OnLoseClosed);
    if (GameC* c = GameC::Instance()) c->Continue();
}

void LoseState::OnEnd() {
    if (Kelvo::UI::UIForm* lose = LoseForm()) lose->OnClose.Unsubscribe(this, &LoseState::OnLoseClosed);
}
