#pragma once
// Every state of the global game state machine.
#include "game/app/EndOfGame.h"
#include "game/app/FinishState.h"
#include "game/app/GamePlaingState.h"
#include "game/app/LoseState.h"
#include "game/app/StageDemoState.h"
#include "game/app/StartNewGame.h"
#include "game/app/State.h"
#include "game/app/WinState.h"
