#pragma once
// Removes its object `sec` seconds after the object is enabled (effects, one-off visuals).
#include "engine/core/Core.h"

class AutoDestroy : public engine::Component {
public:
    float sec = 1.f;

    void OnEnable() override;
};
