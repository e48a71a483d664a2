#include "game/world/Heart.h"

#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using namespace engine;

void Heart::Start() {
    if (GameScene* s = WorldLinks::Scene(); s && s->Player) body = s->Player->ModelMonster;
}

void Heart::OnTriggerEnter(Collider* other) {
    if (collected_ || !WorldLinks::Carried<PlayerBodyMonster>(other)) return;
    // Several colliders of the body may enter in one step; the heart heals once.
    collected_ = true;
    if (body) body->Health(healsPoint);
    engine::Destroy(gameObject());
}

void Heart::Move() {}
