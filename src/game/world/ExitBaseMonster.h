#pragma once
// Trigger on the monster's way out of the base: passing it resets the transformation station, so
// the used potions leave their slots and the machine closes behind the monster.
#include "game/world/PlayerTrigger.h"

class ExitBaseMonster : public PlayerTrigger {
protected:
    void OnPlayerEnter(Player& player) override;
};
