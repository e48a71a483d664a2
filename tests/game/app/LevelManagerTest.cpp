/*
 * Checks how a LevelManager turns an endlessly growing level number into one of a limited set of
 * scenes, and how it loads and unloads the chosen one. CalcLevel only computes, so the tables call
 * it directly and the random test stores curLevel by hand. LoadLevel stores the result itself and
 * finishes some frames later, so frames are run before its callback is checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/TestEngine.h"
#include "game/app/LevelManager.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
class Levels : public ::testing::Test {
protected:
    QuietLog quiet;
    TestEngine t{7};
    LevelManager* lm = nullptr;
    void SetUp() override { lm = t.Create("LevelManager")->AddComponent<LevelManager>(); }
    std::vector<int> Scenes(std::vector<int> levels) {
        std::vector<int> out;
        for (int l : levels) out.push_back(lm->CalcLevel(l));
        return out;
    }
};
}  // namespace

TEST_F(Levels, RingAndExcludeRingTables) {
    struct Case {
        LevelsRotationMode mode;
        int max, exclude;
        std::vector<int> levels, scenes;
    };
    // Ring wraps around: with 3 scenes, level 4 gives (4 - 1) % 3 + 1 = 1. ExcludeRing plays 1 to
    // 5 once and then repeats without the first 2, so 6, 7, 8 give 3, 4, 5 and 9 is 3 again. A
    // mode outside the enum hands the level back unchanged.
    const Case cases[] = {
        {LevelsRotationMode::Ring, 3, 0, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 1, 2, 3, 1}},
        {LevelsRotationMode::Ring, 1, 0, {1, 2, 3, 50}, {1, 1, 1, 1}},
        {LevelsRotationMode::ExcludeRing, 5, 2, {1, 5, 6, 7, 8, 9, 12}, {1, 5, 3, 4, 5, 3, 3}},
        {LevelsRotationMode::ExcludeRing, 5, 0, {5, 6, 7}, {5, 1, 2}},
        {static_cast<LevelsRotationMode>(9), 3, 0, {1, 4, 17}, {1, 4, 17}},
    };
    for (const Case& c : cases) {
        lm->LevelsRotationMode = c.mode;
        lm->MaxLevels = c.max;
        lm->ExludeRepeatLevels = c.exclude;
        EXPECT_EQ(Scenes(c.levels), c.scenes) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(Levels, RandomNeverRepeatsTheLastSceneAndIgnoresTheLevel) {
    lm->LevelsRotationMode = LevelsRotationMode::Random;
    lm->MaxLevels = 4;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int scene = lm->CalcLevel(i % 3 == 0 ? 1 : 1000 + i);
        EXPECT_GE(scene, 1);
        EXPECT_LE(scene, 4);
        EXPECT_NE(scene, lm->curLevel);
        // CalcLevel avoids the scene stored here, so each draw must be stored for the next
        // comparison to mean anything.
        lm->curLevel = scene;
        seen.insert(scene);
    }
    EXPECT_EQ(seen.size(), 4u);
    // With a single scene there is nothing else to pick, so the repeat is allowed and the call has
    // to return.
    lm->MaxLevels = 1;
    lm->curLevel = 1;
    EXPECT_EQ(lm->CalcLevel(5), 1);
}

TEST_F(Levels, LoadsAdditivelyMakesTheLevelActiveAndUnloads) {
    engine::LogCapture log;
    int built = 0;
    t.engine().RegisterScene("Level_2", [&](engine::Scene& s) {
        ++built;
        s.CreateGameObject("ground");
    });
    lm->MaxLevels = 3;
    int called = 0;
    // Level 5 of 3 becomes (5 - 1) % 3 + 1 = 2, which is why Level_2 is the scene registered
    // above.
    lm->LoadLevel(5, [&] { ++called; });
    EXPECT_EQ(lm->curLevel, 2);
    EXPECT_EQ(log.Count("LevelManager - LoadLevel 5 as 2"), 1);
    EXPECT_EQ(called, 0);  // asynchronous
    t.Frame(2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.Count("LevelManager - OnSceneLoaded"), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Level_2");
    ASSERT_NE(engine::SceneManager::GetSceneByName("Test"), nullptr);
    // The loader stopped listening: another scene load does not call back again.
    t.engine().RegisterScene("Other", [](engine::Scene&) {});
    t.engine().LoadSceneAsync("Other", engine::LoadSceneMode::Additive);
    t.Frame(2);
    EXPECT_EQ(called, 1);

    // UnloadLevel makes this scene active, so it has to exist before the call.
    t.engine().CreateScene("MainScene");
    lm->UnloadLevel();
    EXPECT_EQ(log.Count("LevelManager - UnloadLevel 2"), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainScene");
    t.Frame(2);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Level_2"), nullptr);
}
