#pragma once
// The reception panel: offers the potion brewing at the point the human body stands at (its
// RPoint) in exchange for a rewarded advertisement. Init and show are the form defaults.
#include "game/ui/UIForm.h"

class ReceptionPanel : public Kelvo::UI::UIForm {
public:
    // Button: if a rewarded advertisement for "Get potion" is ready and allowed now, show it; a
    // granted reward gives the human body the potion of its recorded point.
    void GetPotion();
};
