#pragma once
// Activates its steps one after another, each after its own delay counted from the previous step.
#include <vector>

#include "game/util/TriggerBox.h"
#include "game/util/TriggerElement.h"

class TriggerSequence : public TriggerElement {
public:
    std::vector<TriggerBox> Triggers;

    void Activate() override;

private:
    engine::Routine RunSequence();
};
