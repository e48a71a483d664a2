#pragma once
// The level is lost: the lose screen is up; closing it continues with the next level cycle.
#include "game/app/State.h"

namespace Kelvo::UI {
class UIForm;
}

class LoseState : public State {
protected:
    void OnStart() override;
    // Also drops the close handler, so a state ended some other way is never called back.
    void OnEnd() override;

private:
    void OnLoseClosed(Kelvo::UI::UIForm* form);
};
