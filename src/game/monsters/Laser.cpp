/*
 * Stretches a beam to the player while Aim is set, and separately lets callers thicken centerLaser
 * and reset it.
 */
#include "game/monsters/Laser.h"

#include "game/app/GameC.h"
#include "game/player/Player.h"
#include "game/world/GameScene.h"

// Adds f instead of multiplying, so repeated calls build up until Rest.
void Laser::Scale(float f) {
    if (!centerLaser) return;
    engine::Vector3 s = centerLaser->localScale();
    s.z += f;
    centerLaser->SetLocalScale(s);
}

void Laser::Rest() {
    if (!centerLaser) return;
    engine::Vector3 s = centerLaser->localScale();
    s.z = kRestDepth;
    centerLaser->SetLocalScale(s);
}

void Laser::Update() {
    if (!Aim) return;
    GameC* c = GameC::Instance();
    GameScene* scene = c ? c->GameScene.get() : nullptr;
    if (!scene || !scene->Player) return;
    engine::Vector3 s = transform()->localScale();
    // Only y follows the distance, measured anew each frame.
    s.y = engine::Vector3::Distance(transform()->position(), scene->Player->transform()->position());
    transform()->SetLocalScale(s);
}
