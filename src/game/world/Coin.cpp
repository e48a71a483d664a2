/*
 * Pushes the coin's body once toward a payee, with a force that grows with distance.
 */
#include "game/world/Coin.h"

#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
constexpr float kPushDelay = 0.5f;
constexpr float kPushForce = 150.f;
}  // namespace

void Coin::Fly(Transform* t) { StartRoutine(MoveToPoint(Ref<Transform>(t))); }

Routine Coin::MoveToPoint(Ref<Transform> t) {
    co_await WaitSeconds(kPushDelay);
    // Tested after the wait, as the payee may be gone.
    if (!t) co_return;
    if (auto* rb = GetComponent<Rigidbody>()) rb->AddForce((t->position() - transform()->position()) * kPushForce);
}
