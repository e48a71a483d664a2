#pragma once
// The level is won: the win screen is up and the record saved. Quitting the application here
// counts the level as won, exactly as the win screen's continue would.
#include "game/app/State.h"

class WinState : public State {
protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void OnQuit();
};
