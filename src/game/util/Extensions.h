#pragma once
// Small helpers the game calls on engine objects.
#include "engine/core/Core.h"

class Extensions {
public:
    // Deactivates the component's scene object.
    static void SetInactive(engine::Component* component);
    static engine::Color WithAlpha(engine::Color color, float alpha);
};
