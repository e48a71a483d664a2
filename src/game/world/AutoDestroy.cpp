/*
 * Schedules destruction on enabling, using the delay held then.
 */
#include "game/world/AutoDestroy.h"

void AutoDestroy::OnEnable() { engine::Destroy(gameObject(), sec); }
