#pragma once
// Declared for its callers; behaviour lands with its own module work.
// The level camera: follows the player at a fixed offset, or runs a scripted tour to one or two
// points of interest while the player is frozen.
#include "engine/core/Core.h"

class CameraMover : public engine::Component {
public:
    // The player object to follow.
    engine::Ref<engine::GameObject> player;
    // Follow sharpness (per second) and tour speed (units per second).
    float speed = 1.f;
    // Camera position minus player position, taken when the camera starts.
    engine::Vector3 start{};
    // The camera follows the player while true.
    bool Look = true;
    // Camera position when the last tour began.
    engine::Vector3 startMovePos{};

    // Starts a tour to t (and then tt); obj, when it carries a reception point, is opened on
    // arrival at t. tt and obj may be null.
    void ShowObject(engine::Transform* /*t*/, engine::Transform* /*tt*/, engine::GameObject* /*obj*/) {}
};
