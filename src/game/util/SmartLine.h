#pragma once
// Base of the scene lines. With InitOnAwake set the line measures itself when it is created.
#include "game/util/GameElement.h"
#include "game/util/ISmartLine.h"

class SmartLine : public GameElement, public ISmartLine {
public:
    bool InitOnAwake = false;

    void Awake() override;
};
