#pragma once
// The throw every flying visual of the base shares (coins into a gate, coins out of a chest or the
// piggy bank, parts out of a resource box): a push on its rigid body and a random spin of three
// whole numbers drawn from [-spin, spin).
#include "engine/core/Core.h"

class ThrownBody {
public:
    static constexpr int kSpin = 100;

    // Pushes the object's rigid body with `force` and spins it; does nothing to an object
    // without a body.
    static void Throw(engine::GameObject* obj, engine::Vector3 force, int spin = kSpin);
    // A torque of three whole numbers, each in [-spin, spin).
    static engine::Vector3 RandomTorque(int spin = kSpin);
    // Each axis uniform in [-r, r].
    static engine::Vector3 RandomOffset(float r);
};
