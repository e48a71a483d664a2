/*
 * Drives the door's animator through "state"; the arena door also reports a stage start and shows
 * its arrow.
 */
#include "game/world/Door.h"

#include "engine/anim/Animator.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/DebugZorp.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

void Door::Awake() {
    if (animator) animator->On("FinishOpen", this, [this] { FinishOpen(); });
}

void Door::Open() {
    SetState(kOpen);
    if (id != kArenaDoor) return;
    DebugZorp::Massage("Start New stage");
    GameScene* scene = WorldLinks::Scene();
    // A curentWave of 2 is reported as stage 3; without a scene the number is 1.
    AnalyticsHelper::StageAnalyticsStart((scene ? scene->curentWave : 0) + 1, "");
    if (arrow) arrow->SetActive(true);
}

void Door::Close() {
    if (arrow) arrow->SetActive(false);
    SetState(kClosed);
}

void Door::FinishOpen() {}

void Door::SetState(int state) {
    if (animator) animator->SetInteger("state", state);
}
