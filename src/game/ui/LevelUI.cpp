/*
 * Shows the header together with the stage strip, and passes the restart button's click on to
 * GameC.
 */
#include "game/ui/LevelUI.h"

#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/util/FormatHelper.h"

namespace Kelvo::UI {

void LevelUI::ShowInternal() {
    UIForm::ShowInternal();
    if (MenuUI* m = MenuUI::Instance())
        if (UIForm* stages = m->StagesForm()) stages->Show();
    // The saved wave counts from 0, so a stored 4 is written as 5. The number is only written on
    // show, not followed afterwards.
    if (levelText) levelText->text = FormatHelper::Format(levelFormat, SLS::Data().Game.CurentWave.Value() + 1);
}

void LevelUI::Restart() {
    engine::Log::Info("LevelUI - Restart");
    if (GameC* c = GameC::Instance()) c->Restart();
}

}  // namespace Kelvo::UI
