/*
 * Records activation only; repeated calls change nothing further here.
 */
#include "game/util/TriggerElement.h"

void TriggerElement::Activate() { activated = true; }
