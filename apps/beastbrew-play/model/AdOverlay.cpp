/*
 * Turns the mediation service's current ad into an AdScreen snapshot and the snapshot into the
 * overlay's two lines of text. Title and Countdown work from the snapshot alone, so it has to be
 * read again for the countdown to move.
 */
#include "model/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/AdsMediationService.h"

namespace play {

std::optional<AdScreen> AdOverlay::Read(const engine::AdsMediationService* service, double now) {
    if (!service) return std::nullopt;
    const auto* ad = service->currentAd();
    if (!ad) return std::nullopt;
    const auto& b = service->behaviour;
    AdScreen s;
    s.rewarded = ad->format == engine::AdFormat::Rewarded;
    s.placement = ad->placement;
    const double length = s.rewarded ? b.rewardedDisplayTime : b.interstitialDisplayTime;
    // With shownAt 10, a displayDelay of 0.5 and a length of 5, a now of 12 leaves 3.5 seconds.
    // The clamp keeps a late frame from giving a negative time.
    s.secondsLeft = std::max(0.0, ad->shownAt + b.displayDelay + length - now);
    s.displayed = ad->displayed;
    s.rewardGranted = ad->rewarded;
    s.closing = ad->closing;
    return s;
}

bool AdOverlay::Close(engine::AdsMediationService* service) {
    if (!service || !service->currentAd()) return false;
    service->CloseAd();
    return true;
}

std::string AdOverlay::Title(const AdScreen& ad) {
    std::string t = ad.rewarded ? "Rewarded advertisement" : "Advertisement";
    if (!ad.placement.empty()) t += " - " + ad.placement;
    return t;
}

std::string AdOverlay::Countdown(const AdScreen& ad) {
    if (ad.closing) return "closing";
    // Rounded up, so 3.5 reads "4 s left" and 0 appears only once the time has run out.
    const int left = static_cast<int>(std::ceil(ad.secondsLeft));
    std::string s = std::to_string(left) + " s left";
    if (ad.rewarded) s += ad.rewardGranted ? " - reward granted" : " - close now and there is no reward";
    return s;
}

}  // namespace play
