/*
 * Points the shared resource counter at the saved record's Crab value.
 */
#include "game/ui/CrabForm.h"

#include "game/save/SLS.h"

StoredValue<int>& CrabForm::Value() const { return SLS::Data().Game.Crab; }
