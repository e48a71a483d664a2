#pragma once
// Keeps a world-space label turned toward the level camera, after every frame's movement.
#include "engine/core/Core.h"

class LookToCam : public engine::Component {
public:
    engine::Ref<engine::Transform> cam;

    void Start() override;
    void LateUpdate() override;

private:
    // The placement of the last turn: while neither end moved and nothing else turned the label,
    // it still faces the camera.
    bool turned_ = false;
    engine::Vector3 lastFrom_{}, lastTo_{};
    engine::Quaternion lastRotation_{};
};
