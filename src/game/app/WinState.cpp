/*
 * Holds the won level while its form is up: OnStart subscribes to the quit signal, and OnEnd must
 * unsubscribe so a quit in a later state is not counted as this win.
 */
#include "game/app/WinState.h"

#include "game/app/AppPlatform.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/ui/UIForm.h"

void WinState::OnStart() {
    engine::Log::Info("WinState - OnStart");
    AppPlatform::HapticWarning();
    if (GameC* c = GameC::Instance()) c->OnQuit.Subscribe(this, [this] { OnQuit(); });
    if (MenuUI* m = MenuUI::Instance())
        if (Kelvo::UI::UIForm* win = m->WinForm()) win->Show();
    SLS::Save();
}

// LevelEnd comes before Save so that whatever it changes in the saved data is written too.
void WinState::OnQuit() {
    if (GameC* c = GameC::Instance()) c->LevelEnd(LevelResult::Win);
    SLS::Save();
}

void WinState::OnEnd() {
    if (GameC* c = GameC::Instance()) c->OnQuit.Unsubscribe(this);
}
