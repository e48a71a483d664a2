/*
 * Drives the application from start-up through one level after another. Start prepares settings
 * and services, LoadLevel passes the saved level number to LevelManager, and onLevelLoaded finds
 * the scene's orchestrator, starts it and enters GamePlaingState. At the end of a level EndOfGame
 * calls back into LevelEnd, which reports the result and moves the saved number on after a win.
 * OnDestroy takes back the subscriptions made in Awake and Start.
 */
#include "game/save/RecordLimits.h"
#include "game/app/GameC.h"

#include <cmath>

#include "engine/input/Devices.h"
#include "game/app/AppPlatform.h"
#include "game/app/LevelManager.h"
#include "game/app/MenuUI.h"
#include "game/app/State.h"
#include "game/app/States.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdsHelper.h"
#include "game/services/AnalyticsHelper.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/util/CoroutineTemplate.h"
#include "game/world/GameScene.h"

using engine::Log;

namespace {
// Raises OnQuit when the engine shuts down, as the platform does when the application quits.
struct QuitHook final : engine::EngineSystem {
    explicit QuitHook(engine::Engine&) {}
    void Shutdown() override {
        if (GameC* c = GameC::Instance()) c->OnApplicationQuit();
    }
};
}  // namespace

GameC* GameC::Instance() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Singleton<GameC>() : nullptr;
}

double GameC::Now() { return engine::Engine::Current().clock().Now(); }

void GameC::Awake() {
    engine::Engine::Current().RegisterSingleton(this);
    DebugState = false;
    engine::Engine::Current().system<QuitHook>();
    engine::Application::quitting().Subscribe(this, &GameC::OnApplicationQuit);
    engine::DebugGUI::guiPass().Subscribe(this, &GameC::OnGUI);
}

void GameC::Start() {
    GameData& game = SLS::Data().Game;
    if (Wave > 0) game.CurentWave.SetValue(Wave);
    ApplyQualityRule();
    AppPlatform::SetTargetFrameRate(60);
    StartTime = Now();
    AnalyticsHelper::Init();
    if (AdsHelper* ads = AdsHelper::Instance()) ads->Init();
    if (MenuUI* menu = MenuUI::Instance()) menu->Init();
    // The level load waits a frame and follows the OnInitComplite listeners, so they run before
    // any level exists. The subscription to Level below is already in place by then.
    initStep_ = CoroutineTemplate::DoAfterNextFrameCoroutine(this, [this] {
        OnInitComplite.Raise();
        LoadLevel();
    });
    game.Level.OnValueChanged.Subscribe(this, &GameC::OnLevelChanged);
}

void GameC::OnDestroy() {
    engine::Application::quitting().Unsubscribe(this, &GameC::OnApplicationQuit);
    engine::DebugGUI::guiPass().Unsubscribe(this, &GameC::OnGUI);
    // HasData is asked before Data(), since the save system or its record may be absent during
    // teardown.
    if (SaveLoadSystem* s = SaveLoadSystem::Instance(); s && s->HasData())
        s->Data().Game.Level.OnValueChanged.Unsubscribe(this, &GameC::OnLevelChanged);
}

void GameC::ApplyQualityRule() {
    // Older devices get the lowest quality preset. A bridge that cannot tell the level leaves the
    // configured preset and the start-up goes on: a device query must not keep the game from
    // starting.
    const std::optional<int> sdk = AppPlatform::SdkLevel();
    if (!sdk) {
        Log::Error("GameC - the device SDK level is unknown; the quality level stays as configured");
        return;
    }
    // The limit is inclusive: level 28 selects preset 0, level 29 keeps the configured one.
    if (*sdk <= 28) AppPlatform::SetQualityLevel(0);
}

// An unknown level becomes 0 here, which would pass the <= 28 test; ApplyQualityRule therefore
// reads the optional itself.
int GameC::getSDKInt() { return AppPlatform::SdkLevel().value_or(0); }

void GameC::OnLevelChanged(int level) { Log::Info("Level Change " + std::to_string(level)); }

void GameC::LoadLevel() {
    if (!LevelManager) {
        Log::Error("GameC - LoadLevel without a LevelManager");
        return;
    }
    LevelManager->LoadLevel(SLS::Data().Game.Level.Value(), [this] { onLevelLoaded(); });
}

void GameC::onLevelLoaded() {
    MenuUI* menu = MenuUI::Instance();
    // Done before the orchestrator is looked up, so the splash also goes away for a level that has
    // none.
    if (menu && menu->activeSlashUI) menu->activeSlashUI->Hide();
    const int level = SLS::Data().Game.Level.Value();
    AnalyticsHelper::LevelAnalyticsStart(level);
    // Raised before the two scene references are renewed, so listeners cannot yet reach the new
    // level through GameScene or LevelScene().
    OnLevelStart.Raise(level);
    engine::GameObject* go = engine::GameObject::FindWithTag(kGameSceneTag);
    GameSceneBase* scene = go ? go->GetComponent<GameSceneBase>() : nullptr;
    // Both references are overwritten even when nothing was found, so neither keeps pointing at
    // the previous level.
    GameScene = dynamic_cast<::GameScene*>(scene);
    levelScene_ = scene;
    if (!scene) return;
    scene->Init();
    scene->StartScene();
    State::Start<GamePlaingState>();
}

// Example: StartTime 100.0 and a clock at 112.9 give 12.
int GameC::SecondsSinceStart() const { return static_cast<int>(std::floor(Now() - StartTime)); }

void GameC::ResetStartTime() { StartTime = Now(); }

void GameC::LevelEnd(LevelResult playerWin) {
    GameData& game = SLS::Data().Game;
    const int seconds = SecondsSinceStart();
    switch (playerWin) {
        case LevelResult::Restart:
            AnalyticsHelper::LevelAnalyticsFinish(game.Level.Value(), "rest", seconds, 0);
            break;
        case LevelResult::Lose:
            AnalyticsHelper::LevelAnalyticsFinish(game.Level.Value(), "fail", seconds, 0);
            break;
        case LevelResult::Win:
            // The finish is reported before the number moves on, so analytics gets the level just
            // won, while OnLevelEnd listeners further down already read the new number. The other
            // two results leave the number alone.
            AnalyticsHelper::LevelAnalyticsFinish(game.Level.Value(), "Win", seconds, 0);
            game.Level.SetValue(record_limits::Add(game.Level.Value(), 1, record_limits::kMinLevel));
            Log::Info("LevelEnd " + std::to_string(game.Level.Value()));
            break;
    }
    OnLevelEnd.Raise(playerWin);
}

// Counts the level as lost by way of EndOfGame, whose OnStart calls LevelEnd with this result; the
// same level number is therefore loaded next.
void GameC::Continue() { State::Start<EndOfGame>(Params{{"LevelResult", LevelResult::Lose}}); }

void GameC::Restart() {
    AnalyticsHelper::LevelAnalyticsFinish(SLS::Data().Game.Level.Value(), "rest", SecondsSinceStart(), 0);
    State::Start<EndOfGame>(Params{{"LevelResult", LevelResult::Restart}});
}

void GameC::OnApplicationQuit() {
    if (quitRaised_) return;  // the front-end and the engine's shutdown may both report it
    quitRaised_ = true;
    OnQuit.Raise();
}

void GameC::OnGUI() {
    if (DebugState) State::OnGUIDebugHelper();
}
