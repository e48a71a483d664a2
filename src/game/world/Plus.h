#pragma once
// A floating number (damage taken, damage dealt, healing): created from one of the level's
// templates and given its text, it drifts up toward start + up x (offset + 10), closing a share
// frame time / speed of the gap every frame, and is removed speed / 10 seconds after it started,
// well before it arrives.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}  // namespace engine

class Plus : public engine::Component {
public:
    // Rise beyond `offset`, and the lifetime divisor: a number lives speed / 10 seconds.
    static constexpr float kRise = 10.f;
    static constexpr float kLifeDivisor = 10.f;

    engine::Ref<engine::Text> text;
    // Extra rise distance.
    float offset = 0.f;
    // Time constant of the rise in seconds; also sets the lifetime.
    float speed = 10.f;
    // Position when the component started.
    engine::Vector3 start{};

    void Start() override;

    // Sets the text and starts the rise; `active` is not used.
    void StartMove(const std::string& s, bool active);
    engine::Routine Up();

    engine::Vector3 Target() const;

private:
    // StartMove comes right after the number is created, before Start: the rise then starts
    // from where the number is instead of from the world origin.
    bool started_ = false;
};
