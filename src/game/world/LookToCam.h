#pragma once
// Keeps a world-space label turned toward the level camera, after every frame's movement.
#include "engine/core/Core.h"

class LookToCam : public engine::Component {
public:
    engine::Ref<engine::Transform> cam;

    void Start() override;
    void LateUpdate() override;

private:
    // What the last turn was made from and what it left: while the direction to the camera and
    // the parent's rotation hold and nothing else turned the label, it still faces the camera.
    bool turned_ = false;
    engine::Vector3 lastDir_{};
    engine::Quaternion lastParentRotation_{}, lastLocal_{};
};
