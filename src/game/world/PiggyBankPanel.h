#pragma once
// The piggy bank's offer (MenuUI::PiggyBankPanel): empty the bank the player stands at
// (GameScene::PiggyBank) for a "PiggyBank" advertisement.
#include "engine/core/Core.h"
#include "game/ui/RewardedPanel.h"

namespace engine {
class Text;
}  // namespace engine

class PiggyBankPanel : public RewardedPanel {
public:
    // The coins in the bank.
    engine::Ref<engine::Text> text;

    void ShowInternal() override;
    // The panel's button. The form hides at once, whatever the answer.
    void Open();
};
