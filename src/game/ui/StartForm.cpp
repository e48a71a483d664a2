/*
 * Writes the saved wave into the label at each show and starts a delayed hide of the level panel.
 */
#include "game/ui/StartForm.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/save/SLS.h"
#include "game/util/CoroutineTemplate.h"

void StartForm::InitInternal() {
    if (levelPanel) levelPanel->SetActive(true);
}

void StartForm::ShowInternal() {
    UIForm::ShowInternal();
    if (levelText) levelText->text = std::to_string(SLS::Data().Game.CurentWave.Value());
    engine::Ref<engine::GameObject> panel = levelPanel;
    // Without this stop, a timer still running from an earlier show could hide the panel before
    // the new time is up.
    hidePanel_.Stop();
    hidePanel_ = CoroutineTemplate::WaitAndDoCoroutine(this, textShowTime, [panel] {
        if (panel) panel->SetActive(false);
    });
}
