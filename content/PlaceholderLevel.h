#pragma once
// A stand-in level scene until the real level exists: the orchestrator object tagged "GameScene"
// and a scripted player that wins after a while and presses the win screen's continue, so the
// whole level cycle (win, end of level, splash, unload, next load) runs and saves.
#include "engine/core/Core.h"
#include "game/app/GameSceneBase.h"

class PlaceholderLevel : public engine::Component {
public:
    float winAfterSeconds = 20.f;
    float continueAfterSeconds = 2.f;

    void Start() override;

    static void Build(engine::Scene& scene);

private:
    engine::Routine Play();
};
