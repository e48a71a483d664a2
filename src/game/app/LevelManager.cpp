/*
 * Picks a scene number for a level, loads that scene additively and reports back through a stored
 * callback. LoadLevel subscribes to sceneLoaded; OnSceneLoaded unsubscribes, makes the scene
 * active and calls back. Both ends share curLevel, which UnloadLevel uses to find the scene again.
 */
#include "game/app/LevelManager.h"

using engine::Log;
using engine::SceneManager;

std::string LevelManager::SceneName(int number) { return kLevelPrefix + std::to_string(number); }

int LevelManager::CalcLevel(int level) {
    switch (LevelsRotationMode) {
        case ::LevelsRotationMode::Ring: return (level - 1) % MaxLevels + 1;
        case ::LevelsRotationMode::ExcludeRing: {
            if (level <= MaxLevels) return level;
            const int e = ExludeRepeatLevels;
            // Needs ExludeRepeatLevels below MaxLevels. With 10 scenes and 3 excluded, level 11
            // gives 4, 17 gives 10 and 18 gives 4 again.
            return e + (level - MaxLevels - 1) % (MaxLevels - e) + 1;
        }
        case ::LevelsRotationMode::Random: {
            // With a single scene the redraw is skipped, since it could never find a different
            // number.
            int scene = engine::Random::Range(1, MaxLevels + 1);
            while (MaxLevels > 1 && scene == curLevel) scene = engine::Random::Range(1, MaxLevels + 1);
            return scene;
        }
    }
    return level;
}

void LevelManager::LoadLevel(int level, std::function<void()> callback) {
    LoadSceneCallback = std::move(callback);
    curLevel = CalcLevel(level);
    SceneManager::sceneLoaded().Subscribe(this, &LevelManager::OnSceneLoaded);
    Log::Info("LevelManager - LoadLevel " + std::to_string(level) + " as " + std::to_string(curLevel));
    SceneManager::LoadSceneAsync(SceneName(curLevel), engine::LoadSceneMode::Additive);
}

void LevelManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    Log::Info("LevelManager - OnSceneLoaded");
    SceneManager::sceneLoaded().Unsubscribe(this, &LevelManager::OnSceneLoaded);
    SceneManager::SetActiveScene(scene);
    if (LoadSceneCallback) LoadSceneCallback();
}

void LevelManager::UnloadLevel() {
    Log::Info("LevelManager - UnloadLevel " + std::to_string(curLevel));
    // The active scene moves to the main one before the level goes away.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(kMainScene));
    SceneManager::UnloadSceneAsync(SceneName(curLevel));
}

void LevelManager::OnDestroy() {
    // A load still pending must not call back into a destroyed loader.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        e->sceneLoaded.Unsubscribe(this, &LevelManager::OnSceneLoaded);
}
