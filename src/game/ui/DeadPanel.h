#pragma once
// The death panel (MenuUI::DeadPanel): shown with the game paused when a body's hit points reach
// zero. It offers a revive for a "Full Hp" rewarded advertisement; the decline button appears
// after 2 s of real time. The decision reaches the bodies through the level scene's Dead: true =
// death accepted, false = revived. Without an advertisement ready, asking for the revive is a
// death as well. The panel hides at once after either button, before an advertisement answers.
#include "engine/core/Core.h"
#include "game/ui/DeclinablePanel.h"

class DeadPanel : public DeclinablePanel {
public:
    DeadPanel() : DeclinablePanel(true) {}

    // Bound to the buttons: true = decline (death), false = revive for an advertisement.
    void Dead(bool bb);
};
