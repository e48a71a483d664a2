#pragma once
// Trigger at the base exit: the player going out hides the level header (MenuUI::levelUI).
#include "game/world/PlayerTrigger.h"

class ExitBase : public PlayerTrigger {
protected:
    void OnPlayerEnter(Player& player) override;
};
