#pragma once
// One step of a trigger sequence: the element to activate and the wait before it.
#include "engine/core/Core.h"

class TriggerElement;

struct TriggerBox {
    engine::Ref<TriggerElement> Trigger;
    float Delay = 0.f;
};
