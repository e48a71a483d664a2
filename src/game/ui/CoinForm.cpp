/*
 * Points the shared resource counter at the saved record's Coins value.
 */
#include "game/ui/CoinForm.h"

#include "game/save/SLS.h"

StoredValue<int>& CoinForm::Value() const { return SLS::Data().Game.Coins; }
