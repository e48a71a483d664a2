#pragma once
// The application controller of the main scene: the start-up sequence, the level number, the
// end-of-level bookkeeping and the two restart paths, which hand over to the state machine.
//
// Start-up: start-wave override, device quality rule and 60 frames per second, the start time,
// analytics and ads initialisation, MenuUI.Init with the splash covering the screen; one frame
// later OnInitComplite and the first level load. When a level scene has loaded, its orchestrator
// (the object tagged "GameScene") is initialised and started and GamePlaingState begins.
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Joystick.h"
#include "game/app/GameSceneBase.h"
#include "game/save/GameTypes.h"
#include "game/util/CoroutineItem.h"

class GameScene;
class LevelManager;

class GameC : public engine::Component {
public:
    static constexpr const char* kGameSceneTag = "GameScene";

    // The first controller created in the running engine, or null.
    static GameC* Instance();

    // Scene values.
    int Wave = 0;        // start-wave override: > 0 is written into the saved CurentWave
    int LevelCount = 0;  // read by the ads facade
    engine::Ref<::LevelManager> LevelManager;
    // The on-screen joystick the player controller reads.
    engine::Ref<engine::Joystick> Joystick;

    // The running level's orchestrator, found each time a level scene has loaded.
    engine::Ref<::GameScene> GameScene;
    // The same orchestrator through its base (also set for a level whose orchestrator is another
    // GameSceneBase, as in tests); null when the level has none.
    GameSceneBase* LevelScene() const { return levelScene_.get(); }
    // Date-time (engine clock, seconds) from which level and stage durations are measured.
    double StartTime = 0;
    // Draws the state machine's debug overlay while set.
    bool DebugState = false;

    engine::Event<> OnInitComplite;
    engine::Event<> OnQuit;
    engine::Event<int> OnLevelStart;
    engine::Event<LevelResult> OnLevelEnd;

    void LoadLevel();
    void LevelEnd(LevelResult playerWin);
    void Continue();
    void Restart();
    // The Android SDK level; 0 when the device bridge cannot answer.
    static int getSDKInt();

    // Whole seconds since StartTime, fraction dropped.
    int SecondsSinceStart() const;
    // StartTime = now (stage starts and zone respawns restart the clock).
    void ResetStartTime();

    // The application quits: raises OnQuit (run by the engine's shutdown, or by a front-end).
    void OnApplicationQuit();
    // One pass of the immediate-mode GUI (the engine's gui pass, once a frame).
    void OnGUI();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void onLevelLoaded();
    void OnLevelChanged(int level);
    static void ApplyQualityRule();
    static double Now();

    engine::Ref<GameSceneBase> levelScene_;
    CoroutineItem initStep_;
    bool quitRaised_ = false;
};
