/*
 * Makes sure of the facade and a ready advertisement before handing onAnswer over, so a false
 * return means nothing was shown.
 */
#include "game/ui/RewardedPanel.h"

#include "game/services/AdsHelper.h"

bool RewardedPanel::OfferRewarded(const std::string& placement, std::function<void(bool)> onAnswer) {
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads || !ads->IsRewardedReady(placement)) return false;
    ads->ShowRewarded(std::move(onAnswer));
    return true;
}
