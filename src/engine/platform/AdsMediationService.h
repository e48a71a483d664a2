#pragma once
// A simulated advertising mediation service that behaves, from the game's side, like a real one:
// initialisation completes after a delay; an ad loads after a latency and may fail for lack of fill;
// a shown ad is on screen for a display time; a rewarded ad grants its reward shortly before it
// closes and is then hidden. Every event is delivered on the main thread from the engine's frame
// loop (PostLateUpdate), never from inside the call that caused it, and all timing runs on unscaled
// engine time, so ads keep playing while the game's time is paused. Random outcomes come from a
// generator seeded from the engine's seed, so runs repeat.
//
// A front-end or a test drives the viewer's side with CloseAd, ClickAd, FailNextDisplay and
// SetNextLoadOutcome, and reads the screen through currentAd() and banner().
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/AdsTypes.h"

namespace engine {

class AdsMediationService final : public EngineSystem {
public:
    struct Behaviour {
        double initDelay = 1.5;
        double loadLatencyMin = 0.5;
        double loadLatencyMax = 3.0;
        double fillRate = 0.85;             // chance that a load succeeds
        double displayDelay = 0.2;          // from Show to the displayed event
        double interstitialDisplayTime = 5;
        double rewardedDisplayTime = 30;
        double rewardBeforeEnd = 0.5;       // the reward comes this long before the ad closes
        ConsentDialogState consent = ConsentDialogState::DoesNotApply;
        AdReward reward{"reward", 1};
    };
    // What is on screen.
    struct ShownAd {
        AdFormat format;
        std::string unit;
        std::string placement;
        double shownAt = 0;
        bool displayed = false;
        bool rewarded = false;
        bool closing = false;
        uint64_t id = 0;
    };
    struct Banner {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{0, 0, 0, 0};
        bool visible = false;
    };

    explicit AdsMediationService(Engine& engine);

    Behaviour behaviour;

    // Initialisation.
    void SetSdkKey(const std::string& key) { sdkKey_ = key; }
    bool hasSdkKey() const { return !sdkKey_.empty(); }
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    Event<const SdkConfiguration&> OnSdkInitializedEvent;

    // Interstitial ads.
    void LoadInterstitial(const std::string& unit) { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement = {}, const std::string& customData = {}) {
        Show(AdFormat::Interstitial, unit, placement, customData);
    }
    Event<const std::string&> OnInterstitialLoadedEvent;
    Event<const std::string&, int> OnInterstitialLoadFailedEvent;
    Event<const std::string&, int> OnInterstitialAdFailedToDisplayEvent;
    Event<const std::string&> OnInterstitialDisplayedEvent;
    Event<const std::string&> OnInterstitialClickedEvent;
    Event<const std::string&> OnInterstitialHiddenEvent;

    // Rewarded ads.
    void LoadRewardedAd(const std::string& unit) { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement = {}, const std::string& customData = {}) {
        Show(AdFormat::Rewarded, unit, placement, customData);
    }
    Event<const std::string&> OnRewardedAdLoadedEvent;
    Event<const std::string&, int> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, int> OnRewardedAdFailedToDisplayEvent;
    Event<const std::string&> OnRewardedAdDisplayedEvent;
    Event<const std::string&> OnRewardedAdClickedEvent;
    Event<const std::string&> OnRewardedAdHiddenEvent;
    Event<const std::string&, const AdReward&> OnRewardedAdReceivedRewardEvent;

    // Banners (one per unit; drawn by a front-end).
    void CreateBanner(const std::string& unit, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    const Banner* banner(const std::string& unit) const;

    // The viewer's side.
    const ShownAd* currentAd() const { return current_ ? &*current_ : nullptr; }
    // Closes the ad on screen now; a rewarded ad closed before its reward grants none.
    void CloseAd();
    void ClickAd();
    // The next Show fails to display with this code.
    void FailNextDisplay(int errorCode = AdError::kDisplayFailed);
    // The next loads of a unit (of any unit when none is named) succeed (true) or fail for lack of
    // fill (false), in order, before the fill rate decides again.
    void SetNextLoadOutcome(bool fills, const std::string& unit = {});
    int loadRequests(AdFormat format, const std::string& unit) const;
    // A unit named by its place among the units the service has loaded or shown (1 = the first,
    // in the service's own order), so a session recording can name one without holding its
    // identifier, a setting; 0 for a unit it has not seen. UnitAt gives the unit back (empty for
    // a number it has no unit for).
    uint32_t UnitNumber(const std::string& unit) const;
    std::string UnitAt(uint32_t number) const;

    // For session recording and replay: every call of the viewer's side above, and the outcome of
    // every load the service decides (fill or no fill), as it happens.
    Event<const AdViewerInput&> OnViewerInput;
    Event<AdFormat, const std::string&, bool> OnLoadOutcome;
    // When set, replaces a load's outcome once the service has decided it (its random draw
    // already made), so a replay imposes recorded outcomes without shifting the draws after them.
    std::function<bool(AdFormat, const std::string&, bool decided)> loadOutcomeFilter;

    void PostLateUpdate() override;

private:
    enum class SlotState { Empty, Loading, Ready, Showing };
    struct Slot {
        SlotState state = SlotState::Empty;
        int loadRequests = 0;
    };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> action;
    };

    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit, const std::string& placement, const std::string& customData);
    void ScheduleTimeline(const ShownAd& ad);
    void FinishShow(uint64_t id);
    void After(double delay, std::function<void()> action);
    bool Fills(const std::string& unit);
    double LoadLatency();
    double now() const { return engine_.unscaledTime(); }
    Slot& slot(AdFormat format, const std::string& unit) { return slots_[{format, unit}]; }
    void RaiseLoaded(AdFormat format, const std::string& unit);
    void RaiseLoadFailed(AdFormat format, const std::string& unit, int code);
    void RaiseDisplayFailed(AdFormat format, const std::string& unit, int code);
    void RaiseDisplayed(AdFormat format, const std::string& unit);
    void RaiseHidden(AdFormat format, const std::string& unit);

    Engine& engine_;
    RandomGenerator random_;
    std::string sdkKey_;
    bool initStarted_ = false;
    bool initialized_ = false;
    std::map<std::pair<AdFormat, std::string>, Slot> slots_;
    std::map<std::string, Banner> banners_;
    std::optional<ShownAd> current_;
    uint64_t nextShowId_ = 1;
    std::optional<int> failNextDisplay_;
    std::map<std::string, std::vector<bool>> forcedLoads_;
    std::vector<Pending> pending_;
    std::vector<Pending> dueScratch_, laterScratch_;  // PostLateUpdate's lists, kept for their storage
    uint64_t nextSeq_ = 1;
};

}  // namespace engine
