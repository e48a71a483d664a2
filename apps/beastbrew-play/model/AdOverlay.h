#pragma once
// The simulated advertisement as the window shows it: while the mediation service has an ad on
// screen the whole window is covered, with what kind of ad it is, its placement, the seconds left
// until it ends by itself and whether its reward has been granted. Closing it early hands the
// viewer's close to the service, which then grants no reward.
#include <optional>
#include <string>

namespace engine {
class AdsMediationService;
}

namespace play {

struct AdScreen {
    bool rewarded = false;      // a rewarded ad (else an interstitial)
    std::string placement;
    double secondsLeft = 0;     // until it closes by itself
    bool displayed = false;     // past the short delay before it shows
    bool rewardGranted = false;
    bool closing = false;       // closed, goes at the end of the frame
};

class AdOverlay {
public:
    // What is on screen now; nothing when no ad is shown (or there is no ads service).
    static std::optional<AdScreen> Read(const engine::AdsMediationService* service, double unscaledNow);
    // Closes the ad on screen early; false when there is none.
    static bool Close(engine::AdsMediationService* service);
    // "Rewarded ad · Get potion · 12 s" style lines for the overlay.
    static std::string Title(const AdScreen& ad);
    static std::string Countdown(const AdScreen& ad);
};

}  // namespace play
