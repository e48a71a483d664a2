/*
 * Forwards both calls to the registered GameC, looked up afresh each time, so no pointer is kept
 * here.
 */
#include "game/services/AppControllerLink.h"

#include "game/app/GameC.h"

int AppControllerLink::LevelCount() {
    const GameC* c = GameC::Instance();
    return c ? c->LevelCount : 0;
}

void AppControllerLink::SetStartTimeNow() {
    if (GameC* c = GameC::Instance()) c->ResetStartTime();
}
