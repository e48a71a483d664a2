#pragma once
// A named call placed on a clip at a time in seconds from the clip's start. When playback
// crosses the time, the name is delivered to the handlers registered on the animator.
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    AnimationEvent() = default;
    AnimationEvent(float t, std::string name) : time(t), functionName(std::move(name)) {}
};

}  // namespace engine
