#pragma once
// Loads the level of the saved level number; stays current while the scene loads (the load
// callback starts GamePlaingState).
#include "game/app/State.h"

class StartNewGame : public State {
protected:
    void OnStart() override;
};
