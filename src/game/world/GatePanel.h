#pragma once
// The gate's rewarded offer (MenuUI::GatePanel): "GET <cost>" coins paid into the gate the player
// stands at (GameScene::CurrentGate) for an "OpenGate" advertisement.
#include "engine/core/Core.h"
#include "game/ui/RewardedPanel.h"

namespace engine {
class Text;
}  // namespace engine

class GatePanel : public RewardedPanel {
public:
    // Coins a granted reward pays into the gate.
    int cost = 0;
    engine::Ref<engine::Text> costText;

    void ShowInternal() override;
    // The panel's button. The form hides at once, whatever the answer.
    void GetMoney();
};
