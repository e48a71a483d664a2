#pragma once
// The start button on the floor of the station: stepping on it opens the machine (when a potion is
// installed) and animates the button for 0.3 s.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}  // namespace engine

class TransformationStation;

class OpenBotton : public engine::Component {
public:
    // "State": 1 = pressed, 0 = released.
    engine::Ref<engine::Animator> animatorBotton;
    engine::Ref<TransformationStation> station;

    void OnTriggerEnter(engine::Collider* other) override;
    // Scheduled 0.3 s after a press.
    void offAnim();
};
