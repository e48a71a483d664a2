#include "game/world/ReceptionPanel.h"

#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/services/AdsHelper.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

void ReceptionPanel::GetPotion() {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads || !ads->IsRewardedReady("Get potion") || !ads->CanShowRewarded()) return;
    ads->ShowRewarded([](bool granted) {
        if (!granted) return;
        // The body is looked up when the reward arrives; it may have left the point meanwhile, or
        // be carrying a potion, in which case taking the reward would only discard the brew.
        GameScene* s = WorldLinks::Scene();
        PlayerBody* body = s && s->Player ? s->Player->Model.get() : nullptr;
        if (body && body->RPoint && !body->pickUpColba) body->GetRewardetPotion();
    });
}
