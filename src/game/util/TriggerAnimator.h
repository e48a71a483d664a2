#pragma once
// A trigger element that fires a named animator trigger when activated (a door swinging open, a
// bridge dropping).
#include <string>

#include "engine/anim/Animator.h"
#include "game/util/TriggerElement.h"

class TriggerAnimator : public TriggerElement {
public:
    std::string TriggerName;
    engine::Ref<engine::Animator> animator;

    void Activate() override;
};
