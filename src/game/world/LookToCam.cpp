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
    // The label is only seen, never read by the game: its turn is worked out when something reads
    // it (the window that draws it, a recorded world state), from where label and camera stand now.
    transform()->LookAtLazily(c->position());
}
