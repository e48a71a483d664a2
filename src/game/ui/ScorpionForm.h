#pragma once
// The HUD counter of the saved Scprpion value.
#include "game/ui/ResourceCounterForm.h"

class ScorpionForm : public ResourceCounterForm {
protected:
    StoredValue<int>& Value() const override;
};
