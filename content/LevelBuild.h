#pragma once
// What the builders of one level scene share while they fill it: the scene, the level's root
// object (the GameScene's own, so every level object stays off until the scene starts) and the
// registry they enter their objects in.
#include "engine/core/Core.h"

class GameScene;

struct LevelBuild {
    engine::Scene& s;
    engine::GameObject* root;
    GameScene* scene;

    engine::Transform* rootTransform() const { return root->transform(); }
};
