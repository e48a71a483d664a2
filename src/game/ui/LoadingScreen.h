#pragma once
// The animated label of the loading screen: loadingText followed by 0, 1, 2 or 3 dots, cycling at
// dotsSpeed dots per second of game time since start.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}  // namespace engine

class LoadingScreen : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    std::string loadingText = "Loading";
    float dotsSpeed = 1.f;

    void Update() override;
};
