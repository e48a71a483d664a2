#pragma once
// The engine has no sound output of its own: this is the model a front-end plays from. The
// listener's global volume belongs to the running engine, so every test starts at 1.
#include "engine/core/Core.h"

class AudioListener final : public engine::EngineSystem {
public:
    explicit AudioListener(engine::Engine&) {}
    static float volume();
    static void SetVolume(float v);

private:
    float volume_ = 1.f;
};
