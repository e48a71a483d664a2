/*
 * Flies by a single push from Shoot and then acts only on trigger contacts, where damag keeps
 * later contacts from hurting the body again.
 */
#include "game/monsters/EnemyBullet.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerBodyMonster.h"

void EnemyBullet::Shoot(engine::Transform* t) {
    // Aiming comes first because the force follows the forward direction; without t the current
    // facing is used.
    if (t) transform()->LookAt(t->position());
    if (rb) rb->AddForce(transform()->forward() * speed);
}

void EnemyBullet::OnTriggerEnter(engine::Collider* other) {
    if (auto* body = other->GetComponent<PlayerBodyMonster>(); body && !damag) {
        damag = true;
        body->SetDamage(Damag);
        engine::Destroy(gameObject());
    }
    if (other->gameObject()->layer == engine::LayerMask::NameToLayer("Ground")) engine::Destroy(gameObject());
    engine::Destroy(gameObject(), kLingerSeconds);
}
