#include "game/world/LookToCam.h"

#include "game/world/CameraMover.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

void LookToCam::Start() {
    GameScene* scene = WorldLinks::Scene();
    if (scene && scene->Camera) cam = scene->Camera->transform();
}

void LookToCam::LateUpdate() {
    if (cam) transform()->LookAt(*cam);
}
