#pragma once
// The default level, "Level_1": the base, the four farm zones behind their gates, the arena with
// its waves, the player and the camera, all under the object tagged "GameScene" that the
// application controller starts. Layers, the navigation bake and the collision matrix are set up
// before anything is built.
#include "engine/core/Core.h"

class Level1 {
public:
    static constexpr const char* kName = "Level_1";
    static constexpr int kTutorialTargets = 10;
    static constexpr int kLights = 6;
    // The navigation bake: the agents' size and the voxel size.
    static constexpr float kAgentRadius = 0.5f;
    static constexpr float kCellSize = 0.25f;

    static void Build(engine::Scene& scene);
};
