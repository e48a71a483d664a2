#pragma once
// The piggy bank of the base: it gains stepCost coins every stepTime seconds, all the time, and
// the player standing at it is offered (PiggyBankPanel) to empty it for a rewarded advertisement.
// Emptying throws cost / 5 coins (the remainder is lost), starts again from 0 and keeps the bank
// closed to offers for 3 s.
#include "engine/core/Core.h"
#include "game/world/FrameTimer.h"
#include "game/world/PlayerTrigger.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class PiggyBank : public PlayerTrigger {
public:
    static constexpr float kCloseDelay = 3.f;

    // Coin thrown out (a template with a ChestCoin and a Rigidbody).
    engine::Prefab coin;
    engine::Ref<engine::Transform> spawnPoint;
    // Seconds per step and coins per step.
    float stepTime = 1.f;
    int stepCost = 1;
    // Coins accumulated.
    int cost = 0;
    engine::Ref<engine::Text> text;
    // "State": set to 0 when the bank closes.
    engine::Ref<engine::Animator> animator;
    bool isOpen = false;
    float timer = 0.f;

    void Start() override;
    void Update() override;

    // A granted reward empties the bank.
    void OpenChest();
    void Open();
    engine::Routine Close();

protected:
    void OnPlayerEnter(Player& player) override;
    void OnPlayerExit(Player& player) override;

private:
    void ShowCost();
    FrameTimer filling_;
};
