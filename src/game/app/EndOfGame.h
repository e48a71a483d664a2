#pragma once
// The end of a level: bookkeeping (GameC.LevelEnd), the splash fades in over 1 s, then the level
// scene is unloaded and, 0.1 s later, StartNewGame begins. Stays current for that whole sequence.
#include "game/app/State.h"

class EndOfGame : public State {
public:
    // Win until a parameter table says otherwise.
    LevelResult win = LevelResult::Win;

    // Takes "LevelResult" from the table; a table without it means the level was lost.
    void SetParametrs(const Params& stateParams) override;

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void OnSplashOpaque();
};
