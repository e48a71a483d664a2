#pragma once
// Maps the ever-growing level number of the saved record to a level scene ("Level_<n>") by a
// rotation mode, and loads or unloads that scene additively on top of the main scene.
#include <functional>

#include "engine/core/Core.h"

enum class LevelsRotationMode : int { Ring = 0, Random = 1, ExcludeRing = 2 };

class LevelManager : public engine::Component {
public:
    static constexpr const char* kMainScene = "MainScene";
    static constexpr const char* kLevelPrefix = "Level_";

    // Scene values.
    int MaxLevels = 1;
    ::LevelsRotationMode LevelsRotationMode = ::LevelsRotationMode::Ring;
    // ExcludeRing: how many first scenes are played once and then skipped.
    int ExludeRepeatLevels = 0;

    // Scene number of the level scene loaded last (0 before the first load).
    int curLevel = 0;
    std::function<void()> LoadSceneCallback;

    void LoadLevel(int level, std::function<void()> callback);
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void UnloadLevel();
    // Ring: ((level - 1) mod MaxLevels) + 1. ExcludeRing: the level itself for the first pass,
    // then E + ((level - MaxLevels - 1) mod (MaxLevels - E)) + 1. Random: any scene but the last
    // one loaded (the level is not used). Another mode value returns the level.
    int CalcLevel(int level);

    void OnDestroy() override;

private:
    static std::string SceneName(int number);
};
