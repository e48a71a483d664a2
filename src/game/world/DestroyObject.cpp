/*
 * Breaks a prop once, pushing its pieces away from the attacker and perhaps freeing a heart by the
 * same throw.
 */
#include "game/world/DestroyObject.h"

#include "engine/physics/Rigidbody.h"
#include "game/world/Heart.h"

using namespace engine;

namespace {
constexpr float kPushForce = 100.f;
constexpr int kTorqueMin = -200;
constexpr int kTorqueMax = 200;  // exclusive
constexpr float kRemoveAfter = 3.f;
}  // namespace

void DestroyObject::Throw(Rigidbody* rb, Vector3 from) {
    if (!rb) return;
    rb->isKinematic = false;
    // The direction runs from the attacker to the prop's centre, so all pieces get the same push
    // and only the random torque differs.
    rb->AddForce(((transform()->position() - from).normalized() + Vector3(0, 1, 0)) * kPushForce);
    const Vector3 torque(static_cast<float>(Random::Range(kTorqueMin, kTorqueMax)),
                         static_cast<float>(Random::Range(kTorqueMin, kTorqueMax)),
                         static_cast<float>(Random::Range(kTorqueMin, kTorqueMax)));
    rb->AddTorque(torque);
}

void DestroyObject::Destroy(Transform* p) {
    if (isDestroy) return;
    isDestroy = true;
    const Vector3 from = p ? p->position() : transform()->position();
    for (auto& piece : parts) Throw(piece.get(), from);
    engine::Destroy(gameObject(), kRemoveAfter);
    // The roll is 0 to 99: a spawnPercent of 25 succeeds on 0 to 24, and 0 never does.
    const int r = Random::Range(0, 100);
    if (r >= spawnPercent || !heart) return;
    heart->gameObject()->SetActive(true);
    heart->Move();
    // Detached so that the prop's delayed removal does not take the heart along.
    heart->transform()->SetParent(nullptr);
    Throw(heart->GetComponent<Rigidbody>(), from);
}
