/*
 * Shows the current chest's coins and hands the chosen multiplier to Chest::OpenPanel. The chest
 * is looked up through the scene at each use.
 */
#include "game/world/ChestPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/world/Chest.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

namespace {
Chest* CurrentChest() {
    GameScene* scene = WorldLinks::Scene();
    return scene ? scene->Chest.get() : nullptr;
}
}  // namespace

void ChestPanel::ShowInternal() {
    DeclinablePanel::ShowInternal();
    const int cost = CurrentChest() ? CurrentChest()->cost : 0;
    if (Cost) Cost->text = std::to_string(cost);
    // 40 coins with index 3 show 120.
    if (CostPercent) CostPercent->text = std::to_string(cost * index);
}

void ChestPanel::Open() {
    // Copied into the callback so that it needs nothing from the panel later.
    const int multiplier = index;
    OfferRewarded("ChestX3", [multiplier](bool granted) {
        if (Chest* chest = CurrentChest()) chest->OpenPanel(granted ? multiplier : 1);
    });
    Hide();
}

void ChestPanel::NoThanks() {
    if (Chest* chest = CurrentChest()) chest->OpenPanel(1);
    Hide();
}
