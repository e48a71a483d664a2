#pragma once
// A coin thrown out of a chest or the piggy bank. It tumbles for 2 s, then homes in on the player
// at 20 units per second through everything (its colliders turn into triggers) and, once closer
// than 0.1, adds 5 coins to the saved purse and removes itself.
#include "engine/core/Core.h"

class ChestCoin : public engine::Component {
public:
    static constexpr int kValue = 5;
    static constexpr float kHomingDelay = 2.f;
    static constexpr float kSpeed = 20.f;
    static constexpr float kReach = 0.1f;

    // Seconds since the coin appeared.
    float f = 0.f;

    void Update() override;

    // Throws cost / 5 coins (the remainder is lost; nothing below 5) out of spawnPoint and
    // returns how many were thrown.
    static int Throw(const engine::Prefab& coin, engine::Transform* spawnPoint, int cost);

private:
    void StartHoming();
    bool homing_ = false;
};
