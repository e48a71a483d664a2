#pragma once
// The lose screen (MenuUI::loseUI), shown by the lose state: the wave reached, the coins of the
// level (always 0: nothing gives obtainedCoins a value) and no stars. Its close button closes it,
// which the lose state answers by ending the level.
#include "engine/core/Core.h"
#include "game/ui/ButtonUIForm.h"
#include "game/ui/StarsUI.h"

namespace engine {
class Text;
}  // namespace engine

class LoseUI : public Kelvo::UI::ButtonUIForm {
public:
    engine::Ref<Kelvo::UI::StarsUI> StarsUI;
    engine::Ref<engine::Text> CoinsPerLevel;
    engine::Ref<engine::Text> LevelText;
    int obtainedCoins = 0;

    void ShowInternal() override;
};
