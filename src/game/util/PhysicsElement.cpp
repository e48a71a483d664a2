/*
 * Wraps a rigid body found once by Init, which must run before the other calls. Save copies
 * placement and velocities into bodyData, and Restore writes them back. Each operation fetches the
 * body through Body, so a missing one leads to a logged warning and no action.
 */
#include "game/util/PhysicsElement.h"

#include <string>

void PhysicsElement::Init() {
    GameElement::Init();
    rb = GetComponent<engine::Rigidbody>();
}

// The operation word completes the warning, as in "has no rigid body to save".
engine::Rigidbody* PhysicsElement::Body(const char* operation) const {
    engine::Rigidbody* body = rb.get();
    if (!body) engine::Log::Warning("PhysicsElement '" + name() + "' has no rigid body to " + operation);
    return body;
}

void PhysicsElement::Save() {
    engine::Rigidbody* body = Body("save");
    if (!body) return;
    bodyData.position = transform()->position();
    bodyData.rotation = transform()->rotation();
    bodyData.velocity = body->velocity();
    bodyData.angularVelocity = body->angularVelocity();
}

// Without an earlier Save this writes the initial contents of bodyData.
void PhysicsElement::Restore() {
    engine::Rigidbody* body = Body("restore");
    if (!body) return;
    body->SetPosition(bodyData.position);
    body->SetRotation(bodyData.rotation);
    body->SetVelocity(bodyData.velocity);
    body->SetAngularVelocity(bodyData.angularVelocity);
}

void PhysicsElement::Impact(engine::Vector3 force) {
    if (engine::Rigidbody* body = Body("push")) body->AddForce(force, engine::ForceMode::Impulse);
}

void PhysicsElement::Explode(float explosionForce, engine::Vector3 explosionPosition, float explosionRadius,
                             float upwardsModifier) {
    if (engine::Rigidbody* body = Body("throw"))
        body->AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                                engine::ForceMode::Impulse);
}
