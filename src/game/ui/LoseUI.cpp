/*
 * Fills its labels on every show, after the base has shown the form, so they carry the saved wave
 * of that moment.
 */
#include "game/ui/LoseUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/save/SLS.h"

void LoseUI::ShowInternal() {
    UIForm::ShowInternal();
    if (LevelText) LevelText->text = "波次 " + std::to_string(SLS::Data().Game.CurentWave.Value());
    if (CoinsPerLevel) CoinsPerLevel->text = std::to_string(obtainedCoins);
    if (StarsUI) StarsUI->SetCount(0);
}
