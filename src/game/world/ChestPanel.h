#pragma once
// The wave chest's offer (MenuUI::ChestPanel): open the chest with its coins multiplied by
// `index` for a "ChestX3" advertisement, or (the decline button, shown after 2 s) with its plain
// coins. Without an advertisement ready the chest stays closed and can be touched again.
#include "engine/core/Core.h"
#include "game/ui/DeclinablePanel.h"

namespace engine {
class Text;
}  // namespace engine

class ChestPanel : public DeclinablePanel {
public:
    ChestPanel() : DeclinablePanel(false) {}

    // Multiplier offered for the advertisement.
    int index = 3;
    // The chest's coins (optional) and the multiplied amount.
    engine::Ref<engine::Text> Cost;
    engine::Ref<engine::Text> CostPercent;

    void ShowInternal() override;
    // The advertisement button.
    void Open();
    // The decline button.
    void NoThanks();
};
