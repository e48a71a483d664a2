#pragma once
// A scene element that something (a trigger zone, a sequence) switches on once.
#include "game/util/GameElement.h"

class TriggerElement : public GameElement {
public:
    bool Activated() const { return activated; }
    virtual void Activate();

protected:
    void SetActivated(bool on) { activated = on; }

private:
    bool activated = false;
};
