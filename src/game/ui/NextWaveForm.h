#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The wave panel (MenuUI::LostMonsterPanel): enemies left in the current wave and the share
// already killed.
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

    // Refreshes the panel from the level scene and the saved kill count.
    void UpdutePanel() {}
};
