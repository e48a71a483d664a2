#pragma once
// A clip as playback sees it: a length in seconds, whether it loops, and its events. The poses
// themselves belong to the front-end; the game only depends on timing and events.
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 1.f;
    bool loop = false;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping = false, std::vector<AnimationEvent> ev = {})
        : name(std::move(clipName)), length(seconds), loop(looping), events(std::move(ev)) {}
    AnimationClip& AddEvent(float time, std::string functionName) {
        events.emplace_back(time, std::move(functionName));
        return *this;
    }
};

}  // namespace engine
