/*
 * Runs the settings strip: a gear that fades the sound, vibration and about buttons in and out,
 * and the clicks behind them. Init reads the saved toggles, so the record has to be available by
 * then. A gear click and AutoHide both go through OnClickOnSettings, which flips settingsOpened
 * and starts OpenClose in that direction. The two toggles write the saved value first and then
 * pick the sprite from it.
 */
#include "game/ui/SettingsUI.h"

#include "engine/input/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/InputController.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/ui/AboutUI.h"
#include "game/util/Extensions.h"

namespace {
SettingsData& Saved() { return SLS::Data().Settings; }
}  // namespace

void SettingsUI::Init() {
    ShowToggles();
    engine::Haptics::SetEnabled(Saved().VibrationEnabled.Value());
    // The flag keeps a repeated Init from adding a second hold listener and tells OnDestroy
    // whether there is one to remove.
    if (InputController* input = InputController::Instance(); input && !listeningHolds) {
        input->OnHoldStart.Subscribe(this, [this](engine::Vector3) { AutoHide(); });
        listeningHolds = true;
    }
    Bind();
}

void SettingsUI::ShowToggles() {
    if (sound) sound->sprite = Saved().SoundEnabled.Value() ? soundOn : soundOff;
    if (vibration) vibration->sprite = Saved().VibrationEnabled.Value() ? vibrationOn : vibrationOff;
}

void SettingsUI::Bind() {
    // Unbinding first leaves one subscription per button when Init runs again; two on the gear
    // would open and close the strip in a single click.
    Unbind();
    if (settings)
        if (auto* gear = settings->GetComponent<engine::Button>())
            gear->onClick.Subscribe(this, &SettingsUI::OnClickOnSettings);
    if (soundButton) soundButton->onClick.Subscribe(this, &SettingsUI::OnSoundClick);
    if (vibrationButton) vibrationButton->onClick.Subscribe(this, &SettingsUI::OnVibrationClick);
    if (aboutButton) aboutButton->onClick.Subscribe(this, &SettingsUI::OnAboutClick);
}

void SettingsUI::Unbind() {
    if (settings)
        if (auto* gear = settings->GetComponent<engine::Button>())
            gear->onClick.Unsubscribe(this, &SettingsUI::OnClickOnSettings);
    if (soundButton) soundButton->onClick.Unsubscribe(this, &SettingsUI::OnSoundClick);
    if (vibrationButton) vibrationButton->onClick.Unsubscribe(this, &SettingsUI::OnVibrationClick);
    if (aboutButton) aboutButton->onClick.Unsubscribe(this, &SettingsUI::OnAboutClick);
}

void SettingsUI::OnDestroy() {
    Unbind();
    // The hold handler is a lambda, so it is removed by its owner alone, without naming a method.
    if (InputController* input = InputController::Instance(); input && listeningHolds) input->OnHoldStart.Unsubscribe(this);
}

void SettingsUI::OnClickOnSettings() {
    settingsOpened = !settingsOpened;
    // A fade still running would write its own alphas against the new one, and a closing one would
    // end by switching off the buttons just opened.
    StopAllRoutines();
    StartRoutine(OpenClose(settingsOpened));
}

void SettingsUI::AutoHide() {
    // OnClickOnSettings is a toggle, so without this test a hold in play would open a closed
    // strip.
    if (settingsOpened) OnClickOnSettings();
}

void SettingsUI::SetButtonsActive(bool on) {
    for (auto* b : {soundButton.get(), vibrationButton.get(), aboutButton.get()})
        if (b) b->gameObject()->SetActive(on);
}

void SettingsUI::SetAlpha(float alpha) {
    for (engine::Image* image : {sound.get(), vibration.get()})
        if (image) image->color = Extensions::WithAlpha(image->color, alpha);
    for (auto* b : {soundButton.get(), vibrationButton.get(), aboutButton.get()})
        if (b)
            if (auto* image = b->GetComponent<engine::Image>()) image->color = Extensions::WithAlpha(image->color, alpha);
}

engine::Routine SettingsUI::OpenClose(bool open) {
    // The buttons are activated before a fade in and deactivated only after a fade out, so they
    // are there to be seen while the alpha moves.
    if (open) SetButtonsActive(true);
    float t = 0.f;
    while (t < kFadeSeconds) {
        t += engine::Time::deltaTime();
        // The last step usually runs past kFadeSeconds: at 1.1 times that length the alpha is 1.1
        // when opening or -0.1 when closing, until the line after the loop writes the exact end
        // value.
        SetAlpha(open ? t / kFadeSeconds : 1.f - t / kFadeSeconds);
        co_await engine::NextFrame();
    }
    SetAlpha(open ? 1.f : 0.f);
    if (!open) SetButtonsActive(false);
}

void SettingsUI::OnSoundClick() {
    StoredValue<bool>& on = Saved().SoundEnabled;
    on.SetValue(!on.Value());
    if (sound) sound->sprite = on.Value() ? soundOn : soundOff;
}

void SettingsUI::OnVibrationClick() {
    StoredValue<bool>& on = Saved().VibrationEnabled;
    on.SetValue(!on.Value());
    if (vibration) vibration->sprite = on.Value() ? vibrationOn : vibrationOff;
    // The haptics switch is separate from the saved flag, so it is set here on a change and in
    // Init from the record.
    engine::Haptics::SetEnabled(on.Value());
}

void SettingsUI::OnAboutClick() {
    MenuUI* root = MenuUI::Instance();
    if (root && root->aboutUI) root->aboutUI->Show();
}

void SettingsUI::ShowSettingsButton() {
    if (settings) settings->gameObject()->SetActive(true);
}

void SettingsUI::HideSettingsButton() {
    if (settings) settings->gameObject()->SetActive(false);
    StopAllRoutines();
    StartRoutine(OpenClose(false));
}
