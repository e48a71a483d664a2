#pragma once
// What a pointer handler is told: where the pointer is and where it was pressed, in screen
// pixels, and which interface objects it is over and was pressed on.
#include "engine/core/Core.h"

namespace engine {

struct PointerEventData {
    Vector2 position{};
    Vector2 pressPosition{};
    GameObject* hit = nullptr;           // topmost object under the pointer (may be null)
    GameObject* pressTarget = nullptr;   // object that took the press (up and click)
};

}  // namespace engine
