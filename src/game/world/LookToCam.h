#pragma once
// Keeps a world-space label turned toward the level camera, after every frame's movement.
#include "engine/core/Core.h"

class LookToCam : public engine::Component {
public:
    engine::Ref<engine::Transform> cam;

    void Start() override;
    void LateUpdate() override;
};
