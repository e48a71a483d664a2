#pragma once
// The offer to open the fourth potion slot for a rewarded advertisement.
#include "game/ui/UIForm.h"

class ColbaPlace : public Kelvo::UI::UIForm {
public:
    // Button: a granted "OpenPlaceHolder" reward opens slot 3; the form hides in every case.
    void GetMoney();
};
