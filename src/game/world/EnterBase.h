#pragma once
// Trigger at the base entrance: the player coming in shows the level header (MenuUI::levelUI).
#include "game/world/PlayerTrigger.h"

class EnterBase : public PlayerTrigger {
protected:
    void OnPlayerEnter(Player& player) override;
};
