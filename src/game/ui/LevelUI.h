#pragma once
// The wave header: "波次 <n>" with the current wave counted from 1, and a restart button.
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class LevelUI : public UIForm {
public:
    engine::Ref<engine::Text> levelText;
    std::string levelFormat = "波次 {0}";

    // Activates, shows the stage strip and writes the wave number.
    void ShowInternal() override;
    // Restarts the level (bound to the header's button).
    void Restart();
};

}  // namespace Kelvo::UI
