/*
 * Points the shared resource counter at the saved record's Bron value.
 */
#include "game/ui/BronForm.h"

#include "game/save/SLS.h"

StoredValue<int>& BronForm::Value() const { return SLS::Data().Game.Bron; }
