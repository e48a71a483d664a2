#pragma once
// Base of every form: a screen element shown and hidden as a unit. Initialised once (Init), then
// shown, hidden and closed any number of times. Subclasses override the five virtual steps; the
// public operations add the fixed parts around them: the game-input switch of forms that block
// input while shown, and the OnShow / OnClose events.
#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

namespace Kelvo::UI {

class UIForm : public engine::Component {
public:
    // Scene values.
    bool AutoHideOnInit = false;  // Init ends by hiding the form silently
    bool BlockGameInput = false;  // the touch controller is off while the form is shown

    engine::Event<UIForm*> OnShow;   // end of every Show(), with the form
    engine::Event<UIForm*> OnClose;  // end of every Close(), with the form

    void Init();
    void Show();
    // Also re-enables game input for a blocking form that was never shown.
    void Hide();
    // Deactivates the object only: no virtual step, no input change, no event.
    void HideSilent();
    void Close();

    virtual void InitInternal() {}
    virtual void SetParametrs(const Params& /*formParams*/) {}
    virtual void ShowInternal();  // activates the form's object
    virtual void HideInternal();  // deactivates the form's object
    virtual void Release() {}

protected:
    static void SetGameInput(bool interactable);
};

}  // namespace Kelvo::UI
