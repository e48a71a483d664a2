#pragma once
// The HUD counter of the saved Bron value.
#include "game/ui/ResourceCounterForm.h"

class BronForm : public ResourceCounterForm {
protected:
    StoredValue<int>& Value() const override;
};
