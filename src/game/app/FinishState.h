#pragma once
// A finishing pause of about 3 s on the game scene, then the game scene stops and WinState
// begins. No flow of the game enters it.
#include "game/app/State.h"

class FinishState : public State {
public:
    // The run of the finishing routine (owned by the game scene).
    engine::RoutineHandle routine;

protected:
    void OnStart() override;

private:
    static engine::Routine Finish(engine::Ref<engine::Component> scene);
};
