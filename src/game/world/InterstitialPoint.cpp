/*
 * Turns each trigger entry by the human body into its own interstitial request, keeping no record
 * of earlier ones.
 */
#include "game/world/InterstitialPoint.h"

#include "game/player/PlayerBody.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/world/WorldLinks.h"

void InterstitialPoint::OnTriggerEnter(engine::Collider* other) {
    if (!WorldLinks::Carried<PlayerBody>(other) || !SLS::Data().Game.CanShowAds.Value()) return;
    if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("Farm location");
}
