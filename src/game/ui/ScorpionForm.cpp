/*
 * Points the shared resource counter at the saved value, spelled Scprpion in the record.
 */
#include "game/ui/ScorpionForm.h"

#include "game/save/SLS.h"

StoredValue<int>& ScorpionForm::Value() const { return SLS::Data().Game.Scprpion; }
