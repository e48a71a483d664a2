#pragma once
// The coin drop of a dead arena enemy: credits its value to the purse 3 s after it was dropped,
// whether or not the player comes near it, then removes itself.
#include "engine/core/Core.h"

class Money : public engine::Component {
public:
    // Coins credited.
    int cost = 0;

    // Records the value and schedules D after 3 s.
    void DestroyMoney(int c);
    // Credits and removes the drop.
    void D();

private:
    bool credited_ = false;
};
