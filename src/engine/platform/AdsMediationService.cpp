#include "engine/platform/AdsMediationService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Keeps the service's draws apart from the game's own generator under the same seed.
constexpr uint64_t kSeedSalt = 0xad5ad5ad5ad5ad5ull;
}  // namespace

AdsMediationService::AdsMediationService(Engine& engine) : engine_(engine), random_(engine.seed() ^ kSeedSalt) {}

void AdsMediationService::After(double delay, std::function<void()> action) {
    pending_.push_back(Pending{now() + std::max(0.0, delay), nextSeq_++, std::move(action)});
}

// Delivers what is due, in order of due time and then of scheduling. Actions scheduled while
// delivering wait for the next frame, so no event is raised from inside the call that caused it.
void AdsMediationService::PostLateUpdate() {
    const double t = now() + 1e-9;
    // Most frames nothing is due: nothing to sort out then.
    if (std::none_of(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due <= t; })) return;
    // The two lists are kept from call to call (their storage, not their entries).
    std::vector<Pending> due = std::move(dueScratch_);
    std::vector<Pending>& later = laterScratch_;
    due.clear();
    later.clear();
    for (auto& p : pending_) (p.due <= t ? due : later).push_back(std::move(p));
    pending_.swap(later);
    if (due.empty()) {
        dueScratch_ = std::move(due);
        return;
    }
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& p : due) p.action();
    due.clear();
    dueScratch_ = std::move(due);
}

// ---- Initialisation --------------------------------------------------------------------------

void AdsMediationService::InitializeSdk() {
    if (initialized_) {
        // Initialising again answers again, so a late subscriber still hears the configuration.
        After(0, [this] { OnSdkInitializedEvent.Raise(SdkConfiguration{behaviour.consent}); });
        return;
    }
    if (initStarted_) return;
    if (sdkKey_.empty()) {
        Log::Error("Ads mediation: no SDK key set, initialisation not started");
        return;
    }
    initStarted_ = true;
    After(behaviour.initDelay, [this] {
        initialized_ = true;
        Log::Info("Ads mediation: initialised");
        SdkConfiguration config{behaviour.consent};
        OnSdkInitializedEvent.Raise(config);
    });
}

// ---- Loading -----------------------------------------------------------------------------------

bool AdsMediationService::Fills(const std::string& unit) {
    for (const std::string& key : {unit, std::string()}) {
        auto it = forcedLoads_.find(key);
        if (it == forcedLoads_.end() || it->second.empty()) continue;
        const bool f = it->second.front();
        it->second.erase(it->second.begin());
        return f;
    }
    return random_.NextDouble() < behaviour.fillRate;
}

double AdsMediationService::LoadLatency() {
    const double lo = behaviour.loadLatencyMin, hi = std::max(behaviour.loadLatencyMin, behaviour.loadLatencyMax);
    return lo + (hi - lo) * random_.NextDouble();
}

void AdsMediationService::Load(AdFormat format, const std::string& unit) {
    Slot& s = slot(format, unit);
    ++s.loadRequests;
    // A unit holds one ad: a load while one is loading, loaded or on screen is ignored.
    if (s.state != SlotState::Empty) return;
    s.state = SlotState::Loading;
    const double latency = LoadLatency();
    if (!initialized_) {
        After(latency, [this, format, unit] {
            slot(format, unit).state = SlotState::Empty;
            RaiseLoadFailed(format, unit, AdError::kNotInitialized);
        });
        return;
    }
    bool fills = Fills(unit);
    if (loadOutcomeFilter) fills = loadOutcomeFilter(format, unit, fills);
    OnLoadOutcome.Raise(format, unit, fills);
    After(latency, [this, format, unit, fills] {
        Slot& sl = slot(format, unit);
        sl.state = fills ? SlotState::Ready : SlotState::Empty;
        if (fills) RaiseLoaded(format, unit);
        else RaiseLoadFailed(format, unit, AdError::kNoFill);
    });
}

bool AdsMediationService::IsReady(AdFormat format, const std::string& unit) const {
    auto it = slots_.find({format, unit});
    return it != slots_.end() && it->second.state == SlotState::Ready;
}

int AdsMediationService::loadRequests(AdFormat format, const std::string& unit) const {
    auto it = slots_.find({format, unit});
    return it == slots_.end() ? 0 : it->second.loadRequests;
}

// ---- Showing -----------------------------------------------------------------------------------

void AdsMediationService::Show(AdFormat format, const std::string& unit, const std::string& placement,
                               const std::string&) {
    Slot& s = slot(format, unit);
    int failure = 0;
    if (current_) failure = AdError::kAnotherAdShowing;
    else if (s.state != SlotState::Ready) failure = AdError::kNotReady;
    else if (failNextDisplay_) failure = *failNextDisplay_;
    if (failure != 0) {
        if (failure != AdError::kAnotherAdShowing && failure != AdError::kNotReady) {
            // A loaded ad that could not be shown is used up.
            failNextDisplay_.reset();
            s.state = SlotState::Empty;
        }
        After(behaviour.displayDelay, [this, format, unit, failure] { RaiseDisplayFailed(format, unit, failure); });
        return;
    }
    s.state = SlotState::Showing;
    current_ = ShownAd{format, unit, placement, now(), false, false, false, nextShowId_++};
    ScheduleTimeline(*current_);
}

void AdsMediationService::ScheduleTimeline(const ShownAd& ad) {
    const uint64_t id = ad.id;
    After(behaviour.displayDelay, [this, id] {
        if (!current_ || current_->id != id || current_->displayed) return;
        current_->displayed = true;
        RaiseDisplayed(current_->format, current_->unit);
    });
    const bool rewarded = ad.format == AdFormat::Rewarded;
    const double length = rewarded ? behaviour.rewardedDisplayTime : behaviour.interstitialDisplayTime;
    if (rewarded) {
        After(behaviour.displayDelay + std::max(0.0, length - behaviour.rewardBeforeEnd), [this, id] {
            if (!current_ || current_->id != id || current_->closing || current_->rewarded) return;
            current_->rewarded = true;
            const std::string unit = current_->unit;
            const AdReward reward = behaviour.reward;
            OnRewardedAdReceivedRewardEvent.Raise(unit, reward);
        });
    }
    After(behaviour.displayDelay + length, [this, id] { FinishShow(id); });
}

void AdsMediationService::FinishShow(uint64_t id) {
    if (!current_ || current_->id != id) return;
    const ShownAd ad = *current_;
    current_.reset();
    slot(ad.format, ad.unit).state = SlotState::Empty;
    if (!ad.displayed) RaiseDisplayed(ad.format, ad.unit);
    RaiseHidden(ad.format, ad.unit);
}

void AdsMediationService::FailNextDisplay(int errorCode) {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::FailNextDisplay, errorCode, false, {}});
    failNextDisplay_ = errorCode;
}

uint32_t AdsMediationService::UnitNumber(const std::string& unit) const {
    uint32_t n = 0;
    const std::string* last = nullptr;
    for (auto& [key, s] : slots_) {
        if (!last || key.second != *last) ++n;
        if (key.second == unit) return n;
        last = &key.second;
    }
    return 0;
}

std::string AdsMediationService::UnitAt(uint32_t number) const {
    uint32_t n = 0;
    const std::string* last = nullptr;
    for (auto& [key, s] : slots_) {
        if (!last || key.second != *last) ++n;
        if (n == number) return key.second;
        last = &key.second;
    }
    return {};
}

void AdsMediationService::SetNextLoadOutcome(bool fills, const std::string& unit) {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::NextLoadOutcome, 0, fills, unit});
    forcedLoads_[unit].push_back(fills);
}

void AdsMediationService::CloseAd() {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::Close, 0, false, {}});
    if (!current_ || current_->closing) return;
    current_->closing = true;
    const uint64_t id = current_->id;
    After(0, [this, id] { FinishShow(id); });
}

void AdsMediationService::ClickAd() {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::Click, 0, false, {}});
    if (!current_) return;
    const AdFormat format = current_->format;
    const std::string unit = current_->unit;
    After(0, [this, format, unit] {
        if (format == AdFormat::Rewarded) OnRewardedAdClickedEvent.Raise(unit);
        else OnInterstitialClickedEvent.Raise(unit);
    });
}

// ---- Banners -----------------------------------------------------------------------------------

void AdsMediationService::CreateBanner(const std::string& unit, BannerPosition position) {
    Banner& b = banners_[unit];
    b.unit = unit;
    b.position = position;
}

void AdsMediationService::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.background = color;
}

void AdsMediationService::ShowBanner(const std::string& unit) {
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.visible = true;
}

void AdsMediationService::HideBanner(const std::string& unit) {
    if (auto it = banners_.find(unit); it != banners_.end()) it->second.visible = false;
}

const AdsMediationService::Banner* AdsMediationService::banner(const std::string& unit) const {
    auto it = banners_.find(unit);
    return it == banners_.end() ? nullptr : &it->second;
}

// ---- Events ------------------------------------------------------------------------------------

void AdsMediationService::RaiseLoaded(AdFormat f, const std::string& unit) {
    if (f == AdFormat::Rewarded) OnRewardedAdLoadedEvent.Raise(unit);
    else OnInterstitialLoadedEvent.Raise(unit);
}
void AdsMediationService::RaiseLoadFailed(AdFormat f, const std::string& unit, int code) {
    if (f == AdFormat::Rewarded) OnRewardedAdLoadFailedEvent.Raise(unit, code);
    else OnInterstitialLoadFailedEvent.Raise(unit, code);
}
void AdsMediationService::RaiseDisplayFailed(AdFormat f, const std::string& unit, int code) {
    if (f == AdFormat::Rewarded) OnRewardedAdFailedToDisplayEvent.Raise(unit, code);
    else OnInterstitialAdFailedToDisplayEvent.Raise(unit, code);
}
void AdsMediationService::RaiseDisplayed(AdFormat f, const std::string& unit) {
    if (f == AdFormat::Rewarded) OnRewardedAdDisplayedEvent.Raise(unit);
    else OnInterstitialDisplayedEvent.Raise(unit);
}
void AdsMediationService::RaiseHidden(AdFormat f, const std::string& unit) {
    if (f == AdFormat::Rewarded) OnRewardedAdHiddenEvent.Raise(unit);
    else OnInterstitialHiddenEvent.Raise(unit);
}

}  // namespace engine
