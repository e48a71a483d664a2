#pragma once
// The rest pose of a ragdoll. An animated skeleton pulls its bones back into pose when its
// animator comes back on; a headless model has no skeleton, so this stand-in remembers where each
// ragdoll body sat under its owner and puts it back whenever the body is kinematic again (the
// enemy has come back to life), after the bodies were thrown around at its death.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class RagdollPose : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody>> bodies;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> poses_;
};
