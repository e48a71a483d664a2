#pragma once
// A level is being played; the level's own logic runs in its game scene.
#include "game/app/State.h"

class GamePlaingState : public State {};
