#pragma once
// Declared for its callers; behaviour lands with its own module work.
// A floating number (damage taken, damage dealt, healing): created from one of the level's
// templates, given its text, it drifts up and is removed speed / 10 seconds after it started.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}  // namespace engine

class Plus : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Extra rise distance.
    float offset = 0.f;
    // Time constant of the rise in seconds; also sets the lifetime.
    float speed = 10.f;
    // Position when the component started.
    engine::Vector3 start{};

    // Sets the text and starts the rise; `active` is not used.
    void StartMove(const std::string& /*s*/, bool /*active*/) {}
};
