#include "game/util/TriggerSequence.h"

void TriggerSequence::Activate() {
    SetActivated(true);
    StartRoutine(RunSequence());
}

engine::Routine TriggerSequence::RunSequence() {
    // Walk a copy: a step may edit the list of the sequence it belongs to.
    const std::vector<TriggerBox> steps = Triggers;
    for (const TriggerBox& step : steps) {
        // A zero delay still waits a frame, so a step never fires in the same frame as the one before.
        if (step.Delay > 0.f) co_await engine::WaitSeconds(step.Delay);
        else co_await engine::NextFrame();
        if (TriggerElement* element = step.Trigger.get()) element->Activate();
        else engine::Log::Warning("TriggerSequence '" + name() + "' has an empty step");
    }
}
