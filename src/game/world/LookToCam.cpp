#include "game/world/LookToCam.h"

#include "game/world/CameraMover.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

void LookToCam::Start() {
    GameScene* scene = WorldLinks::Scene();
    if (scene && scene->Camera) cam = scene->Camera->transform();
}

void LookToCam::LateUpdate() {
    engine::Transform* c = cam.get();
    if (!c) return;
    engine::Transform* t = transform();
    const engine::Vector3 from = t->position(), to = c->position();
    if (turned_ && from == lastFrom_ && to == lastTo_ && t->rotation() == lastRotation_) return;
    t->LookAt(*c);
    turned_ = true;
    lastFrom_ = from;
    lastTo_ = to;
    lastRotation_ = t->rotation();
}
