#pragma once
// The win screen (MenuUI::winUI), shown by the win state: the wave reached, effects, and three
// buttons: restart the level, continue to the next level, and triple the coins of the level.
// Nothing gives obtainedCoins a value, so the tripled amount stays 0.
#include <vector>

#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

namespace engine {
class Button;
class CanvasGroup;
class ParticleSystem;
class Text;
}  // namespace engine

class WinUI : public Kelvo::UI::UIForm {
public:
    static constexpr float kUsedRewardAlpha = 0.8f;

    std::vector<engine::Ref<engine::ParticleSystem>> effects;
    engine::Ref<engine::Button> RestartButton;
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> AdsRewardedButton;
    // Greys the reward button once used.
    engine::Ref<engine::CanvasGroup> AdsRewardedCanvas;
    engine::Ref<engine::Text> CoinsPerLevel;
    engine::Ref<engine::Text> LevelText;
    int obtainedCoins = 0;

    void InitInternal() override;
    void ShowInternal() override;

    void OnRestartClick();
    void OnContinueClick();
    // Triples obtainedCoins and disables itself until the next show; shows no advertisement.
    void OnAdsClick();
};
