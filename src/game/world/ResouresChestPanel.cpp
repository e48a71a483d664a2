/*
 * Fills in the box's offer and opens the box the scene points at once the advertisement is
 * granted.
 */
#include "game/world/ResouresChestPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/GameScene.h"
#include "game/world/ResoursesChest.h"
#include "game/world/WorldLinks.h"

void ResouresChestPanel::ShowRes(ResType r, int count) {
    const auto kind = static_cast<size_t>(r);
    // A kind without an entry in sprites keeps the previous picture.
    if (image && kind < sprites.size()) image->sprite = sprites[kind];
    if (text) text->text = "+" + std::to_string(count);
}

void ResouresChestPanel::StartAds() {
    OfferRewarded("OpenGate", [](bool granted) {
        GameScene* scene = WorldLinks::Scene();
        if (granted && scene && scene->CurentResChest) scene->CurentResChest->Open();
    });
}
