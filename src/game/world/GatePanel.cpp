#include "game/world/GatePanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/world/GameScene.h"
#include "game/world/Gate.h"
#include "game/world/WorldLinks.h"

void GatePanel::ShowInternal() {
    UIForm::ShowInternal();
    if (costText) costText->text = "GET " + std::to_string(cost);
}

void GatePanel::GetMoney() {
    const int reward = cost;
    OfferRewarded("OpenGate", [reward](bool granted) {
        GameScene* scene = WorldLinks::Scene();
        // The gate is read when the answer comes: leaving the gate clears it, so a reward is
        // only ever paid into the gate the player stands at.
        if (!granted || !scene || !scene->CurrentGate) return;
        engine::Transform* payer = scene->Player ? scene->Player->transform() : nullptr;
        scene->CurrentGate->OpenReward(reward, payer);
    });
    Hide();
}
