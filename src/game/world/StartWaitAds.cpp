/*
 * Adds up frame time and clears it last in the frame, so the touch that ends a long wait can still
 * come with one more request.
 */
#include "game/world/StartWaitAds.h"

#include "engine/input/Input.h"
#include "game/services/AdsHelper.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

namespace {
constexpr float kIdleSeconds = 40.f;
}

void StartWaitAds::Update() {
    stopTime += engine::Time::deltaTime();
    GameScene* s = WorldLinks::Scene();
    if (stopTime >= kIdleSeconds && s && s->CanShowAds)
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("StopOnPlace");
    if (engine::Input::GetMouseButton(0)) stopTime = 0.f;
}
