#pragma once
// The settings panel (MenuUI::settingsUI): a gear that opens and closes the sound, vibration and
// about buttons with a 0.2 s fade, the two toggles written to the saved settings (vibration also
// switches the haptic service), and the about form. Starting a hold anywhere on the screen closes
// an open panel.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class SettingsUI : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    // Scene values: the toggle pictures (sprite names), the panel's buttons and images.
    std::string soundOn, soundOff;
    std::string vibrationOn, vibrationOff;
    engine::Ref<engine::Button> soundButton, vibrationButton, aboutButton;
    engine::Ref<engine::Image> settings;  // the gear
    engine::Ref<engine::Image> sound, vibration;

    bool settingsOpened = false;

    // Shows the saved toggles, applies the vibration switch, listens for holds and wires the
    // gear (through a button on its object, if it has one) and the three buttons.
    void Init();
    void OnClickOnSettings();
    void OnSoundClick();
    void OnVibrationClick();
    void OnAboutClick();
    void ShowSettingsButton();
    void HideSettingsButton();
    void AutoHide();

    void Start() override { Init(); }
    void OnDestroy() override;

private:
    engine::Routine OpenClose(bool open);
    void SetAlpha(float alpha);
    void SetButtonsActive(bool on);
    void ShowToggles();
    void Bind();
    void Unbind();
    bool listeningHolds = false;
};
