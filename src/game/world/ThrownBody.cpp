/*
 * Each throw is one AddForce and one AddTorque on the object's body. The integer Range leaves out
 * its upper end, so a spin of 100 gives -100 to 99 per axis, while RandomOffset draws floats.
 */
#include "game/world/ThrownBody.h"

#include "engine/physics/Rigidbody.h"

using engine::Random;
using engine::Vector3;

void ThrownBody::Throw(engine::GameObject* obj, Vector3 force, int spin) {
    auto* rb = obj ? obj->GetComponent<engine::Rigidbody>() : nullptr;
    if (!rb) return;
    rb->AddForce(force);
    rb->AddTorque(RandomTorque(spin));
}

Vector3 ThrownBody::RandomTorque(int spin) {
    const float x = static_cast<float>(Random::Range(-spin, spin));
    const float y = static_cast<float>(Random::Range(-spin, spin));
    const float z = static_cast<float>(Random::Range(-spin, spin));
    return {x, y, z};
}

Vector3 ThrownBody::RandomOffset(float r) {
    const float x = Random::Range(-r, r);
    const float y = Random::Range(-r, r);
    const float z = Random::Range(-r, r);
    return {x, y, z};
}
