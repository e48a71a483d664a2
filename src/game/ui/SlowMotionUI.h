#pragma once
// The slow-motion frame: while shown, its image fades in to alpha 0.5 in 0.5 s and then pulses
// between 0.5 and 0.3 (1 s each way); once hidden it fades out and deactivates itself.
#include "engine/ui/Image.h"
#include "game/ui/UIForm.h"

namespace Kelvo::UI {

class SlowMotionUI : public UIForm {
public:
    engine::Ref<engine::Image> Frame;
    // The run of the fade routine.
    engine::RoutineHandle fade;
    bool show = false;
    engine::Color color = engine::Color::white();

    // Activates and starts the fade routine (a run still fading out is replaced).
    void ShowInternal() override;
    // Only clears `show`: the routine fades out and then deactivates the object.
    void HideInternal() override;
    void SetAlfa(float a);

private:
    engine::Routine Pulse();
};

}  // namespace Kelvo::UI
