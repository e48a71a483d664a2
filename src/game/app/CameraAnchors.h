#pragma once
// Attaching the main camera to one of a scene's anchor nodes, at once or with a glide: shared by
// GameSceneBase and SceneCameraHelper, which hold the anchors and run the glide on themselves.
#include <functional>
#include <vector>

#include "engine/core/Core.h"

class CameraAnchors {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The main camera's node: the object tagged "MainCamera".
    static engine::Transform* MainCamera();

    // Re-parents the camera under positions[position] keeping its world placement, then either
    // starts the glide on `owner` (time > 0) or snaps it onto the anchor and calls back at once.
    static void SetCamera(engine::Component& owner, const std::vector<engine::Ref<engine::Transform>>& positions,
                          int position, float time, Callback callback);

    // Moves the camera from its local placement to the anchor's origin over `time` seconds of game
    // time (position linear, rotation component-wise and normalised), then calls back.
    static engine::Routine SetCameraCor(engine::Ref<engine::Transform> camera, float time, Callback callback);
};
