#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The death panel (MenuUI::DeadPanel): shown with the game paused when a body's hit points reach
// zero; it offers a revive for a rewarded advertisement and passes the decision to the level
// scene's Dead.
#include "engine/core/Core.h"
#include "game/ui/UIForm.h"

class DeadPanel : public Kelvo::UI::UIForm {
public:
    // The decline button's object, shown 2 s (real time) after the panel appears.
    engine::Ref<engine::GameObject> noThanks;

    // Bound to the buttons: true = decline (death), false = revive for an advertisement.
    void Dead(bool /*bb*/) {}
};
