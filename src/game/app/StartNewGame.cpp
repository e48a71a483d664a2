/*
 * Hands level loading to GameC and does nothing without one.
 */
#include "game/app/StartNewGame.h"

#include "game/app/GameC.h"

void StartNewGame::OnStart() {
    if (GameC* c = GameC::Instance()) c->LoadLevel();
}
