/*
 * Adds coins to a running total on a timer, offers that total while a player stands at the bank,
 * and throws it out once a reward is granted. The scene's PiggyBank pointer links the bank to its
 * panel: entering sets it, leaving clears it. isOpen blocks both contacts from Open until Close
 * ends.
 */
#include "game/world/PiggyBank.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "game/world/ChestCoin.h"
#include "game/world/GamePanels.h"
#include "game/world/GameScene.h"
#include "game/world/PiggyBankPanel.h"
#include "game/world/WorldLinks.h"

void PiggyBank::Start() {
    // The bank starts empty: "0".
    if (text) text->text = std::to_string(0);
}

void PiggyBank::Update() {
    if (!filling_.Tick(stepTime, timer)) return;
    cost += stepCost;
    ShowCost();
}

void PiggyBank::OnPlayerEnter(Player& /*player*/) {
    if (isOpen) return;
    if (GameScene* scene = WorldLinks::Scene()) scene->PiggyBank = this;
    GamePanels::Show(GamePanels::PiggyBank());
}

void PiggyBank::OnPlayerExit(Player& /*player*/) {
    if (isOpen) return;
    if (GameScene* scene = WorldLinks::Scene()) scene->PiggyBank = nullptr;
    GamePanels::Hide(GamePanels::PiggyBank());
}

void PiggyBank::OpenChest() { Open(); }

void PiggyBank::Open() {
    isOpen = true;
    // Thrown before the reset below, because the payout is taken from cost.
    ChestCoin::Throw(coin, spawnPoint ? spawnPoint.get() : transform(), cost);
    cost = 0;
    ShowCost();
    StartRoutine(Close());
}

engine::Routine PiggyBank::Close() {
    co_await engine::WaitSeconds(kCloseDelay);
    if (animator) animator->SetInteger("State", 0);
    isOpen = false;
}

void PiggyBank::ShowCost() {
    if (text) text->text = std::to_string(cost);
}
