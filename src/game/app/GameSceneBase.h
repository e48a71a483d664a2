#pragma once
// Base of a level's orchestrator (GameScene): the scene's root object stays off from Init until
// StartScene, and StopScene turns it off again. It also holds the camera anchor nodes the main
// camera can be attached to, at once or with a glide.
#include <functional>
#include <vector>

#include "engine/core/Core.h"

class GameSceneBase : public engine::Component {
public:
    // Anchor nodes; index = camera position number.
    std::vector<engine::Ref<engine::Transform>> CameraPositions;

    virtual void Init();        // deactivates the object
    virtual void StartScene();  // activates the object
    virtual void StopScene();   // deactivates the object

    // Attaches the main camera to CameraPositions[position] keeping its world placement; with
    // time > 0 it glides onto the anchor over that many seconds, else it snaps there at once.
    // The callback (optional) runs when the camera has arrived.
    void SetCamera(int position, float time, std::function<void()> callback = nullptr);
};
