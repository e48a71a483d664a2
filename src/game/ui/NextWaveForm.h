#pragma once
// The wave panel (MenuUI::LostMonsterPanel): enemies left in the current wave and the share
// already killed, from the level scene's kill targets and the saved kill count.
#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class NextWaveForm : public Kelvo::UI::UIForm {
public:
    // Enemies left.
    engine::Ref<engine::Text> coinsCount;
    // Share of the wave already killed.
    engine::Ref<engine::Image> image;

    // Joins the application controller's OnInitComplite with the form's initialisation.
    void Start() override;
    void OnDestroy() override;
    void ShowInternal() override;

    // Refreshes the panel from the level scene and the saved kill count.
    void UpdutePanel();

private:
    void OnInitComplite();
    bool subscribed_ = false;
};
