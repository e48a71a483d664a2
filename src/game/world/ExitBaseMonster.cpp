/*
 * Restarts the scene's transformation station when the player enters, provided the scene has one.
 */
#include "game/world/ExitBaseMonster.h"

#include "game/world/GameScene.h"
#include "game/world/TransformationStation.h"
#include "game/world/WorldLinks.h"

void ExitBaseMonster::OnPlayerEnter(Player& /*player*/) {
    GameScene* scene = WorldLinks::Scene();
    if (scene && scene->Station) scene->Station->Restart();
}
