#pragma once
// The full-screen damage flash (MenuUI::SetDamag): the image's alpha rises to 1 at 4 per second,
// then falls back to 0 at the same rate, about 0.5 s from rest. A hit during a flash restarts the
// rise from the current alpha. The alpha may overshoot 1 or end below 0 by one frame's step.
#include "engine/core/Core.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}  // namespace engine

class SetDamag : public engine::Component {
public:
    // Alpha change per second of game time.
    static constexpr float kFadeRate = 4.f;

    // The running fade routine.
    engine::RoutineHandle d;
    // The flash image and its colour (alpha = current strength).
    engine::Ref<engine::Image> Image;
    engine::Color color{};

    // Starts (or restarts) the flash.
    void Damag();

    void Start() override;

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    void Apply();
};
