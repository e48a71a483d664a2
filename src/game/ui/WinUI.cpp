/*
 * Drives the win screen. InitInternal connects the buttons, ShowInternal refreshes the screen each
 * time it is shown, and the click handlers either close the form and move the game on or change
 * the coin total in place.
 */
#include "game/ui/WinUI.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/app/EndOfGame.h"
#include "game/app/GameC.h"
#include "game/app/State.h"
#include "game/save/SLS.h"

namespace {
constexpr int kRewardFactor = 3;
}  // namespace

void WinUI::InitInternal() {
    if (RestartButton) RestartButton->onClick.Subscribe(this, &WinUI::OnRestartClick);
    if (ContinueButton) ContinueButton->onClick.Subscribe(this, &WinUI::OnContinueClick);
    if (AdsRewardedButton) AdsRewardedButton->onClick.Subscribe(this, &WinUI::OnAdsClick);
}

void WinUI::ShowInternal() {
    UIForm::ShowInternal();
    // Undoes, together with the alpha below, what OnAdsClick set during an earlier show.
    if (AdsRewardedButton) AdsRewardedButton->interactable = true;
    if (LevelText) LevelText->text = "LEVEL " + std::to_string(SLS::Data().Game.CurentWave.Value());
    if (AdsRewardedCanvas) AdsRewardedCanvas->SetAlpha(1.f);
    for (const engine::Ref<engine::ParticleSystem>& effect : effects)
        if (effect) effect->Play();
}

void WinUI::OnRestartClick() {
    Close();
    if (GameC* app = GameC::Instance()) app->Restart();
}

void WinUI::OnContinueClick() {
    // Closing comes first, so game input is handled and the OnClose listeners have been called
    // before EndOfGame starts.
    Close();
    State::Start<EndOfGame>(Params{{"LevelResult", LevelResult::Win}});
}

void WinUI::OnAdsClick() {
    obtainedCoins *= kRewardFactor;
    if (CoinsPerLevel) CoinsPerLevel->text = std::to_string(obtainedCoins);
    if (AdsRewardedButton) AdsRewardedButton->interactable = false;
    if (AdsRewardedCanvas) AdsRewardedCanvas->SetAlpha(kUsedRewardAlpha);
}
