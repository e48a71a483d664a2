/*
 * Points the shared resource counter at the saved record's Ant value.
 */
#include "game/ui/AntForm.h"

#include "game/save/SLS.h"

StoredValue<int>& AntForm::Value() const { return SLS::Data().Game.Ant; }
