/*
 * Prepares a scene for the default level, then fills it: layers, collision matrix and navigation
 * settings come first, next a root object with the GameScene component, and last five builders
 * that share one LevelBuild. What the builders make is reached later through the fields of that
 * GameScene.
 */
#include "content/Level1.h"

#include "content/GameLayers.h"
#include "content/LevelArena.h"
#include "content/LevelBase.h"
#include "content/LevelBuild.h"
#include "content/LevelFarm.h"
#include "content/LevelGeometry.h"
#include "content/LevelPlayer.h"
#include "content/LevelPrefabs.h"
#include "engine/nav/Navigation.h"
#include "game/app/GameC.h"
#include "game/world/GameScene.h"

using namespace engine;

void Level1::Build(Scene& s) {
    GameLayers::Define();
    GameLayers::ApplyCollisionMatrix();
    NavMeshSurfaceSettings& nav = Engine::Current().system<NavigationWorld>().settings;
    nav.walkableLayers = GameLayers::WalkableMask();
    nav.obstacleLayers = GameLayers::ObstacleMask();
    nav.agentRadius = kAgentRadius;
    nav.cellSize = kCellSize;
    nav.bakeOnSceneLoad = true;

    GameObject* root = s.CreateGameObject("GameScene");
    root->tag = GameC::kGameSceneTag;
    auto* scene = root->AddComponent<GameScene>();
    // LevelBase writes Tutorial up to index 7 and Lighting up to index 5, so both lists need their
    // sizes before any builder runs.
    scene->Tutorial.resize(kTutorialTargets);
    scene->Lighting.resize(kLights);
    scene->PlusPlayer = LevelPrefabs::PlusPlayer();
    scene->PlusEnemy = LevelPrefabs::PlusEnemy();
    scene->PlusPlayeHp = LevelPrefabs::PlusPlayeHp();

    LevelBuild b{s, root, scene};
    LevelGeometry::Build(b);
    LevelBase::Build(b);
    LevelFarm::Build(b);
    LevelArena::Build(b);
    LevelPlayer::Build(b);
}
