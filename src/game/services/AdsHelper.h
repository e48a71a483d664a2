#pragma once
// The only part of the game that talks to the advertising mediation service. It initialises the
// service, keeps one interstitial and one rewarded ad loaded (retrying failed loads after 2, 4,
// 8, ... seconds), shows the banner, shows interstitials no more often than interstitialInterval
// allows, shows rewarded ads and answers the caller once with whether the reward was earned,
// pauses game time while an ad is on screen, and reports each ad step to analytics together with
// the outcome of a connectivity check (a HEAD request to the echo server).
//
// Times (interstitialTimer, rewardedTimer) are date-times of the engine's wall clock, in seconds.
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/EventParameters.h"

class AdsHelper : public engine::Component {
public:
    // The earliest date-time: the timers' value before Init.
    static constexpr double kMinDateTime = -62135596800.0;
    static constexpr int kConnectionTimeout = 5;

    AdsHelper();

    static AdsHelper* Instance();

    float interstitialInterval = 40.f;
    float rewardedInterval = 180.f;
    double interstitialTimer = kMinDateTime;
    double rewardedTimer = kMinDateTime;
    engine::ConsentDialogState InitState() const { return initState_; }
    void SetInitState(engine::ConsentDialogState s) { initState_ = s; }
    bool Inited() const { return inited_; }
    void SetInited(bool v) { inited_ = v; }
    engine::Event<> OnInited;
    bool first = false;
    bool Initialized = false;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool RewardedIsActive = false;
    std::string RewardedPlacement;
    std::function<void(bool)> RewardedCB;
    // Address of the connectivity check, from the settings.
    std::string echoServer;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void LoadBaner();
    void ShowInterstitial(const std::string& place);
    bool CanShowRewarded() const;
    void RestCD();
    bool IsRewardedReady(const std::string& place);
    void ShowRewarded(std::function<void(bool)> cb);
    // The address is read when the routine starts, before its first wait: it need only live
    // until StartRoutine has returned.
    static engine::Routine CheckInternetConnection(std::function<void(bool)> callback, int timeout,
                                                   std::string_view echoServer);
    void ShowBanner();
    void HideBanner();

    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoadedEvent(const std::string& unit);
    void OnInterstitialFailedEvent(const std::string& unit, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& unit, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& unit);
    void OnInterstitialDisplayedEvent(const std::string& unit);

    void OnRewardedAdLoadedEvent(const std::string& unit);
    void OnRewardedAdFailedEvent(const std::string& unit, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& unit);
    void OnRewardedAdClickedEvent(const std::string& unit);
    void OnRewardedAdDismissedEvent(const std::string& unit);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const engine::AdReward& reward);

private:
    void OnSdkInitialized(const engine::SdkConfiguration& configuration);
    static void OnSdkInitializedIgnored(const engine::SdkConfiguration&) {}
    enum class Report : uint8_t {
        InterstitialAvailable,
        RewardedAvailable,
        RewardedStarted,
        InterstitialStarted,
        InterstitialWatched,
        InterstitialFailed,
        RewardedFailed,
        RewardedWatched,
    };
    // A report waiting for its connectivity check: what it will say, taken when it was asked for.
    // Kept and reused (its placement's storage with it), so reporting takes nothing from the heap.
    struct PendingReport {
        Report report = Report::InterstitialStarted;
        bool live = false;
        bool ready = false;
        int level = 0, levelCount = 0;
        std::string placement;
    };
    // Runs the connectivity check, then sends the report for its outcome.
    void ReportAfterCheck(Report report, const std::string& placement = {}, bool ready = false, int level = 0,
                          int levelCount = 0);
    void SendReport(size_t slot, bool connected);
    // Answers the pending rewarded callback once, clearing it first so the callback may start another ad.
    void AnswerRewarded(bool rewarded);
    static double Now();
    static void SetGameTimeRunning(bool running);
    static double RetryDelay(int attempt);
    engine::AdsMediationService& service() const;
    void Unsubscribe(engine::AdsMediationService& s);

    engine::ConsentDialogState initState_ = engine::ConsentDialogState::Unknown;
    bool inited_ = false;
    bool subscribedInterstitial_ = false;
    bool subscribedRewarded_ = false;
    std::string sdkKey_;
    // The placement of the rewarded ad on screen, taken when it was shown: its watch report names
    // it even if another offer has asked since (from inside the answer, for instance).
    std::string shownPlacement_;
    std::vector<PendingReport> reports_;
    engine::EventParameters reportParameters_;  // the list of the report being sent, kept
};
