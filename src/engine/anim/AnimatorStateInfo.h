#pragma once
// What an animator reports about the state it is playing.
#include <string>

namespace engine {

struct AnimatorStateInfo {
    std::string name;           // empty when the animator plays nothing
    float normalizedTime = 0.f; // time / clip length, growing past 1 (the whole part counts loops)
    float length = 0.f;         // clip length in seconds
    float speed = 1.f;          // the state's speed times its speed parameter
    bool loop = false;
    bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

}  // namespace engine
