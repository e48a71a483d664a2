/*
 * Shows the total of the bank the scene points at and empties that bank when the advertisement is
 * granted.
 */
#include "game/world/PiggyBankPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/world/GameScene.h"
#include "game/world/PiggyBank.h"
#include "game/world/WorldLinks.h"

void PiggyBankPanel::ShowInternal() {
    UIForm::ShowInternal();
    GameScene* scene = WorldLinks::Scene();
    if (text && scene && scene->PiggyBank) text->text = std::to_string(scene->PiggyBank->cost);
}

void PiggyBankPanel::Open() {
    OfferRewarded("PiggyBank", [](bool granted) {
        GameScene* scene = WorldLinks::Scene();
        // Looked up when the answer arrives, because walking off clears the pointer.
        if (granted && scene && scene->PiggyBank) scene->PiggyBank->OpenChest();
    });
    Hide();
}
