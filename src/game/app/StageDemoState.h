#pragma once
// A demonstration of the stage-progress strip driven by taps and holds. No flow of the game
// enters it. Its strip is the first StageProgress form found in the loaded scenes when the state
// starts (nothing else would give it one).
#include "engine/core/Core.h"
#include "game/app/State.h"

class StageProgress;

class StageDemoState : public State {
public:
    engine::Ref<::StageProgress> stageProgress;
    int stage = 0;
    float progress = 0.f;

    // Next stage: input back on, and the hold and tap handlers listen again.
    void Continue();

protected:
    void OnStart() override;
    // Also stops listening to taps, so an ended state is never called back.
    void OnEnd() override;

private:
    void EndStage();
    void OnHold();
    void OnHoldEnd() {}
};
