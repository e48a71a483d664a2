#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The full-screen damage flash (MenuUI::SetDamag): fades in and out over about 0.5 s.
#include "engine/core/Core.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}  // namespace engine

class SetDamag : public engine::Component {
public:
    // The running fade routine.
    engine::RoutineHandle d;
    // The flash image and its colour (alpha = current strength).
    engine::Ref<engine::Image> Image;
    engine::Color color{};

    // Starts (or restarts) the flash.
    void Damag() {}
};
