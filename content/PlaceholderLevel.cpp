/*
 * Builds a bare level scene and plays it through with a timed routine: Start launches Play, which
 * moves the running level to the win state and then to the end of the game.
 */
#include "content/PlaceholderLevel.h"

#include "game/app/States.h"

namespace {
constexpr float kWinAfter = 20.f;
constexpr float kContinueAfter = 2.f;
}  // namespace

void PlaceholderLevel::Build(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateGameObject("GameScene");
    root->tag = "GameScene";
    root->AddComponent<GameSceneBase>();
    engine::GameObject* player = scene.CreateGameObject("Player", root->transform());
    auto* script = player->AddComponent<PlaceholderLevel>();
    script->winAfterSeconds = kWinAfter;
    script->continueAfterSeconds = kContinueAfter;
    engine::GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 12, -10});
}

void PlaceholderLevel::Start() { StartRoutine(Play()); }

engine::Routine PlaceholderLevel::Play() {
    co_await engine::WaitSeconds(winAfterSeconds);
    // If the level has already left play, the script must not force a win.
    if (!dynamic_cast<GamePlaingState*>(State::CurState())) co_return;
    State::Start<WinState>();
    co_await engine::WaitRealSeconds(continueAfterSeconds);
    // Checked again because the win screen may have been left during the wait.
    if (dynamic_cast<WinState*>(State::CurState()))
        State::Start<EndOfGame>(Params{{"LevelResult", LevelResult::Win}});
}
