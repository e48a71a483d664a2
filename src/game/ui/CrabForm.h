#pragma once
// The HUD counter of the saved Crab value.
#include "game/ui/ResourceCounterForm.h"

class CrabForm : public ResourceCounterForm {
protected:
    StoredValue<int>& Value() const override;
};
