#pragma once
// The HUD counter of the saved Coins value.
#include "game/ui/ResourceCounterForm.h"

class CoinForm : public ResourceCounterForm {
protected:
    StoredValue<int>& Value() const override;
};
