/*
 * Runs a timed pause as a routine on the level scene, then hands over to WinState. OnStart finds
 * the scene through GameC and gives up with an error when there is none.
 */
#include "game/app/FinishState.h"

#include "game/app/GameC.h"
#include "game/app/GameSceneBase.h"
#include "game/app/WinState.h"

void FinishState::OnStart() {
    GameC* c = GameC::Instance();
    GameSceneBase* scene = c ? c->LevelScene() : nullptr;
    if (!scene) {
        engine::Log::Error("FinishState - no game scene to finish");
        return;
    }
    routine = scene->StartRoutine(Finish(scene));
}

engine::Routine FinishState::Finish(engine::Ref<engine::Component> scene) {
    co_await engine::NextFrame();
    float counter = 0.f;
    while (counter < 1.f) {
        // Each frame adds its share of 3 s: 0.03 s adds 0.01.
        counter += engine::Time::deltaTime() / 3.f;
        co_await engine::NextFrame();
    }
    if (auto* s = static_cast<GameSceneBase*>(scene.get())) s->StopScene();
    State::Start<WinState>();
}
