#pragma once
// The scene lifecycle and the camera anchors of GameSceneBase, as a separate component.
#include <functional>
#include <vector>

#include "engine/core/Core.h"

class SceneCameraHelper : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> CameraPositions;

    virtual void Init();        // deactivates the object
    virtual void StartScene();  // activates the object
    virtual void StopScene();   // deactivates the object

    void SetCamera(int position, float time, std::function<void()> callback = nullptr);
};
