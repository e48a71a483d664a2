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
//
// What the service schedules is a plain value (which step, for which unit's slot), the ad on
// screen is kept in storage of its own and units are looked up without copying their names: once
// a unit has been seen, loading and showing its ads takes nothing from the heap. A caller that
// knows its units ahead of play (PrepareUnit, PrepareBanner) has their records made then, kept
// aside unseen until the first load, show or banner, so even a unit's first use takes nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

    // Makes the records of a unit, or of a banner, ahead of its first use (while the game starts),
    // so that first use takes nothing from the heap. Until then the service behaves as if it had
    // never heard of the unit: a prepared unit is not numbered nor listed, a prepared banner is
    // not there.
    void PrepareUnit(AdFormat format, const std::string& unit);
    void PrepareBanner(const std::string& unit);

    // Banners (one per unit; drawn by a front-end).
    void CreateBanner(const std::string& unit, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    const Banner* banner(const std::string& unit) const;

    // The viewer's side.
    const ShownAd* currentAd() const { return showing_ ? &shown_ : nullptr; }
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
        AdFormat format = AdFormat::Interstitial;
        const std::string* unit = nullptr;  // the slot's key in slots_, which never moves
    };
    // The steps the service schedules.
    enum class Step : uint8_t {
        AnswerInit,          // initialising again: the configuration once more
        FinishInit,          // the initialisation completes
        RefuseLoad,          // a load asked for before the initialisation: fails
        FinishLoad,          // a load ends: filled or not
        FailDisplay,         // a show that could not display
        Display,             // the ad on screen is displayed
        Reward,              // the rewarded ad on screen grants its reward
        Finish,              // the ad on screen closes
        Click,               // the viewer clicked the ad on screen
    };
    struct Pending {
        double due = 0;
        uint64_t seq = 0;
        Step step = Step::AnswerInit;
        Slot* slot = nullptr;
        uint64_t id = 0;  // Display, Reward, Finish: the show
        int code = 0;     // FailDisplay
        bool fills = false;  // FinishLoad
    };
    // Orders slots by format, then unit, and finds them by a unit's text without copying it.
    struct SlotOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
        }
    };
    using SlotKey = std::pair<AdFormat, std::string>;

    void Load(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Show(AdFormat format, const std::string& unit, const std::string& placement, const std::string& customData);
    void ScheduleTimeline(const ShownAd& ad);
    void FinishShow(uint64_t id);
    void After(double delay, const Pending& step);
    void Run(const Pending& p);
    bool Fills(const std::string& unit);
    double LoadLatency();
    double now() const { return engine_.unscaledTime(); }
    Slot& slot(AdFormat format, const std::string& unit);
    const Slot* findSlot(AdFormat format, const std::string& unit) const;
    // The ad on screen with this show id, if it is still there.
    ShownAd* shown(uint64_t id) { return showing_ && shown_.id == id ? &shown_ : nullptr; }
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
    std::map<SlotKey, Slot, SlotOrder> slots_;
    std::map<std::string, Banner> banners_;
    // Records made by PrepareUnit and PrepareBanner, moved (node and all) into slots_ and
    // banners_ on their first use.
    std::map<SlotKey, Slot, SlotOrder> preparedSlots_;
    std::map<std::string, Banner> preparedBanners_;
    ShownAd shown_;  // the ad on screen while showing_; kept for its strings' storage
    bool showing_ = false;
    AdReward reward_;  // the reward being handed out, kept likewise
    uint64_t nextShowId_ = 1;
    std::optional<int> failNextDisplay_;
    std::map<std::string, std::vector<bool>> forcedLoads_;
    std::vector<Pending> pending_;
    std::vector<Pending> dueScratch_, laterScratch_;  // PostLateUpdate's lists, kept for their storage
    uint64_t nextSeq_ = 1;
};

}  // namespace engine
