#pragma once
// Base of the two audio components of the main scene.
#include "engine/core/Core.h"

class AudioManager : public engine::Component {
public:
    float Volume = 1.0f;
    virtual void Init() = 0;
};
