#pragma once
// A form with a close button: the button's click closes the form.
#include "engine/ui/Button.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class ButtonUIForm : public UIForm {
public:
    engine::Ref<engine::Button> CloseButton;

    void InitInternal() override;
};

}  // namespace Kelvo::UI
