/*
 * Shows a message and leaves a timer routine to deactivate the object afterwards.
 */
#include "game/ui/InformationMassage.h"

#include "engine/ui/Text.h"

void InformationMassage::KeepRoom() {
    constexpr size_t kTextRoom = 256;
    if (engine::Text* label = text.get()) label->text.reserve(kTextRoom);
}

void InformationMassage::Show(std::string_view s) {
    // Stops the previous message's timer, which would hide this one early: a message shown 3 s
    // after another would last 1 s instead of 4.
    StopAllRoutines();
    gameObject()->SetActive(true);
    if (engine::Text* label = text.get()) label->text = s;
    StartRoutine(HideText());
}

void InformationMassage::OnEnable() { StartRoutine(HideText()); }

engine::Routine InformationMassage::HideText() {
    co_await engine::WaitSeconds(kShowSeconds);
    gameObject()->SetActive(false);
}
