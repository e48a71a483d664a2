#pragma once
// The HUD counter of the saved Ant value.
#include "game/ui/ResourceCounterForm.h"

class AntForm : public ResourceCounterForm {
protected:
    StoredValue<int>& Value() const override;
};
