#include "game/services/AppControllerLink.h"

int AppControllerLink::LevelCount() { return 0; }
void AppControllerLink::SetStartTimeNow() {}
