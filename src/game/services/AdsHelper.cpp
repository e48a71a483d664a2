/*
 * Drives ads through the mediation service by reacting to its events. Init starts the SDK, whose
 * completion event subscribes the ad handlers, starts the first loads and creates the banner. A
 * show call that finds an ad ready stops game time, and the later hidden or failed-to-display
 * event restarts it and loads the next ad. The timers and the pending rewarded callback are shared
 * between the show calls and these handlers. A report waits in a slot of reports_ while a web
 * request tests the connection, then goes through one shared parameter list to AnalyticsHelper.
 */
#include "game/services/AdsHelper.h"

#include <cmath>
#include <optional>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"
#include "game/services/AdReports.h"
#include "game/services/AdsSettings.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/AppControllerLink.h"
#include "game/services/DebugZorp.h"

using engine::AdsMediationService;
using engine::Engine;
using engine::EventParameters;
using engine::Log;

namespace {
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kClear{0, 0, 0, 0};
// Reports waiting for their check at once, room made for them up front (more only grow the list).
constexpr size_t kReportRoom = 8;
constexpr size_t kPlacementRoom = 32;
constexpr size_t kParameterRoom = 6;
// The report names as strings, made before play.
const std::string kAvailableName = AdReports::kAvailable;
const std::string kStartedName = AdReports::kStarted;
const std::string kWatchName = AdReports::kWatch;
// Each of these two names serves both KeepInvokeName in Init and Invoke in the failure handler, so
// the name prepared is the one the retry uses.
const std::string kLoadInterstitialName = "LoadInterstitial";
const std::string kLoadRewardedAdName = "LoadRewardedAd";
}  // namespace

AdsHelper::AdsHelper() {
    const AdsSettings settings = AdsSettings::Read();
    interstitialAdUnitId = settings.interstitialAdUnitId;
    rewardedAdUnitId = settings.rewardedAdUnitId;
    bannerAdUnitId = settings.bannerAdUnitId;
    echoServer = settings.echoServer;
    sdkKey_ = settings.sdkKey;
    // Eight slots exist from the start, each with room for a placement of 32 characters. A slot
    // added later has no such room until a placement is assigned to it.
    reports_.resize(kReportRoom);
    for (PendingReport& r : reports_) r.placement.reserve(kPlacementRoom);
    reportParameters_.Reserve(kParameterRoom);
}

AdsHelper* AdsHelper::Instance() {
    // The result is null when no engine is running, so callers must test it.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Singleton<AdsHelper>() : nullptr;
}

void AdsHelper::Awake() {
    Engine::Current().RegisterSingleton(this);
    // The connectivity checks' web system (and its pool of transfers) is made with the helper,
    // as the scene is built, rather than at the first check in play.
    Engine::Current().system<engine::WebRequestSystem>();
}

void AdsHelper::OnDestroy() {
    // The subscriptions refer to this object, so they must be gone before it is destroyed, or a
    // later event would call into a dead helper. Without a service there is nothing to undo.
    if (auto* s = Engine::Current().findSystem<AdsMediationService>()) Unsubscribe(*s);
}

AdsMediationService& AdsHelper::service() const { return Engine::Current().system<AdsMediationService>(); }
double AdsHelper::Now() { return Engine::Current().clock().Now(); }
// Resuming sets the scale to 1 and pauses are not counted, so a repeated resume does no harm: a
// rewarded ad resumes time on the reward and again when it is hidden.
void AdsHelper::SetGameTimeRunning(bool running) { engine::Time::SetTimeScale(running ? 1.f : 0.f); }
// The failure handlers raise the count before asking for the delay, so the first failure waits 2
// s, the second 4 s and the fifth 32 s. A successful load sets the count to 0, and the next
// failure waits 2 s again.
double AdsHelper::RetryDelay(int attempt) { return std::pow(2.0, attempt); }

// ---- Initialisation ----------------------------------------------------------------------------

void AdsHelper::Init() {
    // A second call ends here, so the SDK is started once. This flag marks the start; Inited turns
    // true later, when the SDK reports completion.
    if (Initialized) return;
    Log::Info("AdsHelper.Init: initialising the mediation service");
    Initialized = true;
    // The first interstitial must wait a full interval from here: with the default of 40 s, a
    // request 39 s after Init is refused.
    interstitialTimer = Now();
    rewardedTimer = Now();
    SetInitState(engine::ConsentDialogState::Unknown);
    SetInited(false);
    AdsMediationService& s = service();
    // What the completed initialisation and the first failed loads will use is made now, as the
    // game starts, so that they take nothing from the heap in play.
    s.PrepareUnit(engine::AdFormat::Interstitial, interstitialAdUnitId);
    s.PrepareUnit(engine::AdFormat::Rewarded, rewardedAdUnitId);
    s.PrepareBanner(bannerAdUnitId);
    Engine::Current().KeepInvokeName(kLoadInterstitialName);
    Engine::Current().KeepInvokeName(kLoadRewardedAdName);
    // Subscribed before InitializeSdk, so the completion is heard even if it is raised from inside
    // that call.
    s.OnSdkInitializedEvent.Subscribe(this, &AdsHelper::OnSdkInitialized);
    s.SetSdkKey(sdkKey_);
    s.InitializeSdk();
    s.OnSdkInitializedEvent.Subscribe(&AdsHelper::OnSdkInitializedIgnored);
}

void AdsHelper::OnSdkInitialized(const engine::SdkConfiguration& configuration) {
    // The state is stored and the loads are started before OnInited is raised, so a listener that
    // reads Inited or InitState finds the new values.
    SetInited(true);
    SetInitState(configuration.consentDialogState);
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    OnInited.Raise();
}

void AdsHelper::InitializeInterstitialAds() {
    AdsMediationService& s = service();
    // A second completion event must not subscribe the handlers again, or one failed load would be
    // handled twice and raise the retry count by two. The load below is outside the guard and runs
    // each time.
    if (!subscribedInterstitial_) {
        subscribedInterstitial_ = true;
        s.OnInterstitialLoadedEvent.Subscribe(this, &AdsHelper::OnInterstitialLoadedEvent);
        s.OnInterstitialLoadFailedEvent.Subscribe(this, &AdsHelper::OnInterstitialFailedEvent);
        s.OnInterstitialAdFailedToDisplayEvent.Subscribe(this, &AdsHelper::InterstitialFailedToDisplayEvent);
        s.OnInterstitialHiddenEvent.Subscribe(this, &AdsHelper::OnInterstitialDismissedEvent);
        s.OnInterstitialDisplayedEvent.Subscribe(this, &AdsHelper::OnInterstitialDisplayedEvent);
    }
    LoadInterstitial();
}

void AdsHelper::InitializeRewardedAds() {
    AdsMediationService& s = service();
    if (!subscribedRewarded_) {
        subscribedRewarded_ = true;
        s.OnRewardedAdLoadedEvent.Subscribe(this, &AdsHelper::OnRewardedAdLoadedEvent);
        s.OnRewardedAdLoadFailedEvent.Subscribe(this, &AdsHelper::OnRewardedAdFailedEvent);
        s.OnRewardedAdFailedToDisplayEvent.Subscribe(this, &AdsHelper::OnRewardedAdFailedToDisplayEvent);
        s.OnRewardedAdDisplayedEvent.Subscribe(this, &AdsHelper::OnRewardedAdDisplayedEvent);
        s.OnRewardedAdClickedEvent.Subscribe(this, &AdsHelper::OnRewardedAdClickedEvent);
        s.OnRewardedAdHiddenEvent.Subscribe(this, &AdsHelper::OnRewardedAdDismissedEvent);
        s.OnRewardedAdReceivedRewardEvent.Subscribe(this, &AdsHelper::OnRewardedAdReceivedRewardEvent);
    }
    LoadRewardedAd();
}

void AdsHelper::InitializeBannerAds() {
    service().CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
    // The green background stays until LoadBaner replaces it with a fully transparent one;
    // ShowBanner leaves the colour alone.
    service().SetBannerBackgroundColor(bannerAdUnitId, kGreen);
}

// Mirrors the subscriptions made in Init and the two Initialize methods, so a handler added there
// needs its line here as well. The flags skip ad events that were not subscribed, as when the
// helper is destroyed before the SDK has completed, and are cleared so that a later initialisation
// can subscribe again.
void AdsHelper::Unsubscribe(AdsMediationService& s) {
    s.OnSdkInitializedEvent.Unsubscribe(this, &AdsHelper::OnSdkInitialized);
    s.OnSdkInitializedEvent.Unsubscribe(&AdsHelper::OnSdkInitializedIgnored);
    if (subscribedInterstitial_) {
        s.OnInterstitialLoadedEvent.Unsubscribe(this, &AdsHelper::OnInterstitialLoadedEvent);
        s.OnInterstitialLoadFailedEvent.Unsubscribe(this, &AdsHelper::OnInterstitialFailedEvent);
        s.OnInterstitialAdFailedToDisplayEvent.Unsubscribe(this, &AdsHelper::InterstitialFailedToDisplayEvent);
        s.OnInterstitialHiddenEvent.Unsubscribe(this, &AdsHelper::OnInterstitialDismissedEvent);
        s.OnInterstitialDisplayedEvent.Unsubscribe(this, &AdsHelper::OnInterstitialDisplayedEvent);
    }
    if (subscribedRewarded_) {
        s.OnRewardedAdLoadedEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdLoadedEvent);
        s.OnRewardedAdLoadFailedEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdFailedEvent);
        s.OnRewardedAdFailedToDisplayEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdFailedToDisplayEvent);
        s.OnRewardedAdDisplayedEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdDisplayedEvent);
        s.OnRewardedAdClickedEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdClickedEvent);
        s.OnRewardedAdHiddenEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdDismissedEvent);
        s.OnRewardedAdReceivedRewardEvent.Unsubscribe(this, &AdsHelper::OnRewardedAdReceivedRewardEvent);
    }
    subscribedInterstitial_ = subscribedRewarded_ = false;
}

// ---- Loading with back-off -------------------------------------------------------------------

void AdsHelper::LoadInterstitial() { service().LoadInterstitial(interstitialAdUnitId); }
void AdsHelper::LoadRewardedAd() { service().LoadRewardedAd(rewardedAdUnitId); }

void AdsHelper::OnInterstitialLoadedEvent(const std::string&) { interstitialRetryAttempt = 0; }

void AdsHelper::OnInterstitialFailedEvent(const std::string&, int) {
    interstitialRetryAttempt += 1;
    // The retry is scheduled rather than run at once. If it fails too, its failure event leads
    // back here with a longer delay, until a load succeeds and resets the count.
    Invoke(kLoadInterstitialName, static_cast<float>(RetryDelay(interstitialRetryAttempt)), [this] { LoadInterstitial(); });
}

void AdsHelper::OnRewardedAdLoadedEvent(const std::string&) { rewardedRetryAttempt = 0; }

void AdsHelper::OnRewardedAdFailedEvent(const std::string&, int) {
    rewardedRetryAttempt += 1;
    Invoke(kLoadRewardedAdName, static_cast<float>(RetryDelay(rewardedRetryAttempt)), [this] { LoadRewardedAd(); });
}

// ---- Banner ------------------------------------------------------------------------------------

void AdsHelper::LoadBaner() {
    service().ShowBanner(bannerAdUnitId);
    service().SetBannerBackgroundColor(bannerAdUnitId, kClear);
}
void AdsHelper::ShowBanner() { service().ShowBanner(bannerAdUnitId); }
void AdsHelper::HideBanner() { service().HideBanner(bannerAdUnitId); }

// ---- Interstitials -----------------------------------------------------------------------------

void AdsHelper::ShowInterstitial(const std::string& place) {
    // Asked every frame while the player stands idle: its lines are composed only for a listener.
    const bool heard = Log::Wants(engine::LogLevel::Info);
    if (heard) Log::Info("AdsHelper.ShowInterstitial " + place);
    const double elapsed = Now() - interstitialTimer;
    if (heard) DebugZorp::Massage(DebugTools::ToText(elapsed) + " " + DebugTools::ToText(interstitialInterval));
    // The wait runs from the last write to interstitialTimer, which may be an earlier attempt, a
    // closed interstitial or a rewarded ad. With the default interval, 39.9 s ends here without a
    // report and 40 s goes on.
    if (elapsed < interstitialInterval) return;
    // Restarted before readiness is known, so an attempt that finds no ad loaded uses up the
    // interval as well. Calls made every frame therefore send one availability report per
    // interval, not one per frame.
    interstitialTimer = Now();
    const bool ready = service().IsInterstitialReady(interstitialAdUnitId);
    const int level = engine::PlayerPrefs::GetInt("level", 0);
    const int levelCount = AppControllerLink::LevelCount();
    ReportAfterCheck(Report::InterstitialAvailable, place, ready, level, levelCount);
    if (ready) {
        // Time stops before the ad is shown, and the dismissed or failed-to-display handler starts
        // it again. With no ad ready the scale must stay as it is, since no such event would
        // follow to restore it.
        SetGameTimeRunning(false);
        service().ShowInterstitial(interstitialAdUnitId, "", "");
    }
    if (Log::Wants(engine::LogLevel::Info))
        Log::Info(std::string("AdsHelper.ShowInterstitial ready: ") + (ready ? "True" : "False"));
}

void AdsHelper::RestCD() { interstitialTimer = Now(); }

void AdsHelper::OnInterstitialDisplayedEvent(const std::string&) {
    ReportAfterCheck(Report::InterstitialStarted);
    ReportAfterCheck(Report::InterstitialWatched, RewardedPlacement);
}

void AdsHelper::OnInterstitialDismissedEvent(const std::string&) {
    // Counting from the close keeps the viewing time out of the interval: an ad opened at 100 s
    // and closed at 130 s holds the next one back until 170 s with the default of 40 s.
    interstitialTimer = Now();
    SetGameTimeRunning(true);
    LoadInterstitial();
}

void AdsHelper::InterstitialFailedToDisplayEvent(const std::string&, int) {
    SetGameTimeRunning(true);
    ReportAfterCheck(Report::InterstitialFailed);
    LoadInterstitial();
}

// ---- Rewarded ads ------------------------------------------------------------------------------

bool AdsHelper::CanShowRewarded() const { return !first || Now() - rewardedTimer >= rewardedInterval; }

bool AdsHelper::IsRewardedReady(const std::string& place) {
    // Kept for ShowRewarded, which takes no placement of its own: ask here with the offer's place
    // first, or its reports will name the place asked about last. Each call also starts a
    // connectivity check and a report, so it is not a test to poll every frame.
    RewardedPlacement = place;
    const bool ready = service().IsRewardedAdReady(rewardedAdUnitId);
    ReportAfterCheck(Report::RewardedAvailable, place, ready);
    return ready;
}

void AdsHelper::ShowRewarded(std::function<void(bool)> cb) {
    if (!cb) {
        Log::Error("AdsHelper.ShowRewarded, callback == null");
        return;
    }
    RewardedCB = cb;
    if (!service().IsRewardedAdReady(rewardedAdUnitId)) return;
    service().ShowRewardedAd(rewardedAdUnitId, "", "");
    RewardedIsActive = true;
    RewardedCB = std::move(cb);
    // Until this is set CanShowRewarded says yes at any time. From now on it applies the interval,
    // counted from the showing: with the default of 180 s, an ad shown at 1000 s gives no at 1179
    // s and yes at 1180 s.
    first = true;
    rewardedTimer = Now();
    interstitialTimer = Now();
    SetGameTimeRunning(false);
    shownPlacement_ = RewardedPlacement;
    ReportAfterCheck(Report::RewardedStarted, shownPlacement_);
}

// The reward, hidden and failed-to-display handlers all end up here, and the first to come settles
// the answer. A reward followed by hiding calls back once, with true, because the second call
// finds no active ad.
void AdsHelper::AnswerRewarded(bool rewarded) {
    if (!RewardedIsActive || !RewardedCB) return;
    // The interstitial wait starts over at the answer, so a rewarded ad is not followed at once by
    // an interstitial.
    interstitialTimer = Now();
    std::function<void(bool)> cb = std::move(RewardedCB);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly for the
    // test at the top to be reliable.
    RewardedCB = nullptr;
    RewardedIsActive = false;
    cb(rewarded);
}

void AdsHelper::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdReward&) {
    AnswerRewarded(true);
    SetGameTimeRunning(true);
    ReportAfterCheck(Report::RewardedWatched, shownPlacement_);
}

void AdsHelper::OnRewardedAdDismissedEvent(const std::string&) {
    // Time resumes before the caller is answered: if the answer opens another ad, the pause made
    // for that ad is not undone here afterwards.
    SetGameTimeRunning(true);
    AnswerRewarded(false);
    LoadRewardedAd();
}

// The caller is answered "no reward" at once: the ad it waits for will never be hidden, so without
// an answer a revive or a multiplier offer would wait for ever.
void AdsHelper::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    SetGameTimeRunning(true);
    ReportAfterCheck(Report::RewardedFailed);
    LoadRewardedAd();
    AnswerRewarded(false);
}

void AdsHelper::OnRewardedAdDisplayedEvent(const std::string&) {}
void AdsHelper::OnRewardedAdClickedEvent(const std::string&) {}

// ---- Connectivity check ------------------------------------------------------------------------

engine::Routine AdsHelper::CheckInternetConnection(std::function<void(bool)> callback, int timeout,
                                                   std::string_view echoServer) {
    // The request lives in the routine's frame (a recycled block), its transfer in the web
    // system's pool.
    std::optional<engine::WebRequest> request;
    request.emplace(echoServer, "HEAD");
    request->timeout = timeout;
    request->SendWebRequest();
    // The pointer leads into the coroutine's frame, which lives on while the routine is suspended,
    // so the polled condition can use it.
    engine::WebRequest* r = &*request;
    co_await engine::WaitUntil([r] { return r->isDone(); });
    // A finished transfer is not enough: the status must be exactly 200, so a 204 or an error page
    // counts as no connection.
    const bool connected = r->result() == engine::WebRequest::Result::Success && r->responseCode() == 200;
    // Released only after the result and status have been read, and before the callback, so a
    // callback that starts another check does not run while this request is still held.
    request.reset();
    if (callback) callback(connected);
}

void AdsHelper::ReportAfterCheck(Report report, const std::string& placement, bool ready, int level, int levelCount) {
    // Takes the first slot that is not live: with 0 and 1 waiting, the report goes into 2; with
    // all eight waiting, the list grows and it goes into 8. The slot is passed on as an index
    // because growth can move the elements, which would invalidate a pointer held by a waiting
    // check.
    size_t slot = 0;
    while (slot < reports_.size() && reports_[slot].live) ++slot;
    if (slot == reports_.size()) reports_.emplace_back();
    PendingReport& p = reports_[slot];
    p.report = report;
    p.live = true;
    p.ready = ready;
    p.level = level;
    p.levelCount = levelCount;
    p.placement.assign(placement);
    // The answer names its slot: a callable this small is held inside the std::function.
    StartRoutine(CheckInternetConnection([this, slot](bool connected) { SendReport(slot, connected); },
                                         kConnectionTimeout, echoServer));
}

void AdsHelper::SendReport(size_t slot, bool connected) {
    PendingReport& p = reports_[slot];
    const int connection = connected ? 1 : 0;
    // Reports share this one list, so each must be sent before the next is filled in.
    EventParameters& out = reportParameters_;
    // The started and failed cases keep this name; the available and watched cases replace it.
    const std::string* name = &kStartedName;
    switch (p.report) {
        case Report::InterstitialAvailable:
            AdReports::InterstitialAvailable(out, p.placement, p.ready, connection, p.level, p.levelCount);
            name = &kAvailableName;
            break;
        case Report::RewardedAvailable:
            AdReports::RewardedAvailable(out, p.placement, p.ready, connection);
            name = &kAvailableName;
            break;
        case Report::RewardedStarted: AdReports::RewardedStarted(out, p.placement, connection); break;
        case Report::InterstitialStarted: AdReports::InterstitialStarted(out, connection); break;
        case Report::InterstitialWatched:
            AdReports::InterstitialWatched(out, p.placement, connection);
            name = &kWatchName;
            break;
        case Report::InterstitialFailed: AdReports::InterstitialFailed(out, connection); break;
        case Report::RewardedFailed: AdReports::RewardedFailed(out, connection); break;
        case Report::RewardedWatched:
            AdReports::RewardedWatched(out, p.placement, connection);
            name = &kWatchName;
            break;
    }
    // Free before sending: a report may lead to another being asked for.
    p.live = false;
    AnalyticsHelper::SendAnalyticsEvent(*name, out);
}
