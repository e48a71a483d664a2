/*
 * Lets a granted advertisement open the scene's potion slot at index 3.
 */
#include "game/world/ColbaPlace.h"

#include "game/services/AdsHelper.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

namespace {
constexpr size_t kOfferSlot = 3;
}

void ColbaPlace::GetMoney() {
    AdsHelper* ads = AdsHelper::Instance();
    if (ads && ads->IsRewardedReady("OpenPlaceHolder")) {
        ads->ShowRewarded([](bool granted) {
            if (!granted) return;
            // Looked up only when the result arrives; the size test covers a level with fewer than
            // four slots.
            GameScene* s = WorldLinks::Scene();
            if (s && s->colbas.size() > kOfferSlot && s->colbas[kOfferSlot]) s->colbas[kOfferSlot]->OpenThree();
        });
    }
    Hide();
}
