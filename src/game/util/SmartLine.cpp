/*
 * Runs the virtual Init, so the derived line's own measuring happens.
 */
#include "game/util/SmartLine.h"

void SmartLine::Awake() {
    if (InitOnAwake) Init();
}
