/*
 * Plays out ad loading, showing and closing as timed steps and reports them through events. Public
 * calls change a unit's slot or the ad on screen and queue steps with After; PostLateUpdate picks
 * out the steps now due, and Run carries them out and raises their events. A slot goes from Empty
 * through Loading, Ready and Showing back to Empty, and a load starts just from Empty. Slots are
 * never erased and map nodes do not move, so a queued step can point at its slot. A load asked for
 * before the initialisation completes is refused.
 */
#include "engine/platform/AdsMediationService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Keeps the service's draws apart from the game's own generator under the same seed.
constexpr uint64_t kSeedSalt = 0xad5ad5ad5ad5ad5ull;
// Room for the subscribers of each event (the game's helper, a recorder, a front-end), made with
// the service so that subscribing when the initialisation completes takes nothing from the heap.
constexpr size_t kSubscriberRoom = 4;
// The line of a completed initialisation, made before play.
const std::string kInitialisedLine = "Ads mediation: initialised";
}  // namespace

AdsMediationService::AdsMediationService(Engine& engine) : engine_(engine), random_(engine.seed() ^ kSeedSalt) {
    // Room for every step the service has scheduled at once (an ad's timeline and two loads).
    constexpr size_t kStepRoom = 16;
    // All three lists get the same room because PostLateUpdate swaps pending_ with laterScratch_,
    // so their storage changes places. More steps than this still work; the lists then grow.
    pending_.reserve(kStepRoom);
    dueScratch_.reserve(kStepRoom);
    laterScratch_.reserve(kStepRoom);
    auto room = [](auto&... events) { (events.Reserve(kSubscriberRoom), ...); };
    room(OnSdkInitializedEvent, OnInterstitialLoadedEvent, OnInterstitialLoadFailedEvent,
         OnInterstitialAdFailedToDisplayEvent, OnInterstitialDisplayedEvent, OnInterstitialClickedEvent,
         OnInterstitialHiddenEvent, OnRewardedAdLoadedEvent, OnRewardedAdLoadFailedEvent,
         OnRewardedAdFailedToDisplayEvent, OnRewardedAdDisplayedEvent, OnRewardedAdClickedEvent,
         OnRewardedAdHiddenEvent, OnRewardedAdReceivedRewardEvent, OnViewerInput, OnLoadOutcome);
}

// Turns a delay into an absolute due time, a negative delay counting as zero. The sequence number
// keeps call order among equal due times: two steps queued with delay 0 in one frame run in the
// order they were queued.
void AdsMediationService::After(double delay, const Pending& step) {
    Pending p = step;
    p.due = now() + std::max(0.0, delay);
    p.seq = nextSeq_++;
    pending_.push_back(p);
}

// Finds a unit's slot or makes it, so a call here also gives the unit a place in UnitNumber's
// count. The reference stays good for as long as the service lives.
AdsMediationService::Slot& AdsMediationService::slot(AdFormat format, const std::string& unit) {
    auto it = slots_.find(std::pair<AdFormat, std::string_view>(format, unit));
    if (it == slots_.end()) {
        // A prepared slot moves over with its node: the key's text stays where it was made.
        auto prepared = preparedSlots_.find(std::pair<AdFormat, std::string_view>(format, unit));
        // The key was just found missing from slots_, so inserting the extracted node succeeds and
        // position points at it.
        if (prepared != preparedSlots_.end()) it = slots_.insert(preparedSlots_.extract(prepared)).position;
        else it = slots_.emplace(SlotKey(format, unit), Slot{}).first;
        it->second.format = format;
        // Points at the key inside the map node, not at the caller's string, which may be gone by
        // the time a queued step raises its event.
        it->second.unit = &it->first.second;
    }
    return it->second;
}

void AdsMediationService::PrepareUnit(AdFormat format, const std::string& unit) {
    const std::pair<AdFormat, std::string_view> key(format, unit);
    // The ad on screen copies its unit's name: room for it too.
    if (shown_.unit.capacity() < unit.size()) shown_.unit.reserve(unit.size());
    // A unit already in use or already prepared keeps its record.
    if (slots_.find(key) != slots_.end() || preparedSlots_.find(key) != preparedSlots_.end()) return;
    preparedSlots_.emplace(SlotKey(format, unit), Slot{});
}

void AdsMediationService::PrepareBanner(const std::string& unit) {
    if (banners_.count(unit) != 0 || preparedBanners_.count(unit) != 0) return;
    // The name is stored in the record now, so CreateBanner's assignment of the same text later
    // finds the room already there.
    preparedBanners_.emplace(unit, Banner{}).first->second.unit = unit;
}

// Unlike slot(), adds nothing: asking about an unseen unit leaves it unseen and unnumbered.
const AdsMediationService::Slot* AdsMediationService::findSlot(AdFormat format, const std::string& unit) const {
    auto it = slots_.find(std::pair<AdFormat, std::string_view>(format, unit));
    return it == slots_.end() ? nullptr : &it->second;
}

// Delivers what is due, in order of due time and then of scheduling. Steps scheduled while
// delivering wait for the next frame, so no event is raised from inside the call that caused it.
void AdsMediationService::PostLateUpdate() {
    // The small tolerance lets a step run this frame when rounding put its due time a hair late,
    // as 0.1 + 0.2 comes out just above 0.3.
    const double t = now() + 1e-9;
    // Most frames nothing is due: nothing to sort out then.
    if (std::none_of(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due <= t; })) return;
    // The two lists are kept from call to call (their storage, not their entries).
    std::vector<Pending> due = std::move(dueScratch_);
    // due is a local list and pending_ is swapped before any handler runs, so a handler that calls
    // After appends to pending_ and cannot disturb the loop over due.
    std::vector<Pending>& later = laterScratch_;
    due.clear();
    later.clear();
    for (auto& p : pending_) (p.due <= t ? due : later).push_back(p);
    pending_.swap(later);
    // std::sort does not keep equal entries in order, hence the sequence number. Steps (due 5.2,
    // seq 3), (5.0, 7), (5.2, 1) run as 7, 1, 3.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (const Pending& p : due) Run(p);
    due.clear();
    // Gives the storage back for the next call.
    dueScratch_ = std::move(due);
}

// Which fields of the step count depends on its kind: the two initialisation steps carry no slot,
// and Display, Reward and Finish carry a show id that may have gone stale by now.
void AdsMediationService::Run(const Pending& p) {
    switch (p.step) {
        case Step::AnswerInit: OnSdkInitializedEvent.Raise(SdkConfiguration{behaviour.consent}); break;
        case Step::FinishInit: {
            // Set before the event, so a handler that loads an ad straight away is not refused.
            initialized_ = true;
            Log::Info(kInitialisedLine);
            SdkConfiguration config{behaviour.consent};
            OnSdkInitializedEvent.Raise(config);
            break;
        }
        case Step::RefuseLoad:
            // Emptied before the event, so a handler may ask for the load again at once; while
            // Loading, that request would be ignored.
            p.slot->state = SlotState::Empty;
            RaiseLoadFailed(p.slot->format, *p.slot->unit, AdError::kNotInitialized);
            break;
        case Step::FinishLoad:
            // The state changes first here too: a handler of the loaded event finds the ad ready
            // and can show it, and one of the failed event can load again.
            p.slot->state = p.fills ? SlotState::Ready : SlotState::Empty;
            if (p.fills) RaiseLoaded(p.slot->format, *p.slot->unit);
            else RaiseLoadFailed(p.slot->format, *p.slot->unit, AdError::kNoFill);
            break;
        case Step::FailDisplay: RaiseDisplayFailed(p.slot->format, *p.slot->unit, p.code); break;
        case Step::Display: {
            // No ad comes back when the show ended before this step, as when the viewer closed it
            // during the display delay. FinishShow has then raised the displayed event itself.
            ShownAd* ad = shown(p.id);
            if (!ad || ad->displayed) return;
            ad->displayed = true;
            RaiseDisplayed(ad->format, *p.slot->unit);
            break;
        }
        case Step::Reward: {
            ShownAd* ad = shown(p.id);
            // closing is set as soon as CloseAd is called, so a reward falling due in the same
            // frame as the close is withheld.
            if (!ad || ad->closing || ad->rewarded) return;
            ad->rewarded = true;
            // Handlers get a reference to this copy, so one that changes behaviour.reward does not
            // alter the reward being handed out.
            reward_ = behaviour.reward;
            OnRewardedAdReceivedRewardEvent.Raise(*p.slot->unit, reward_);
            break;
        }
        // Queued both by the timeline and by CloseAd. The first to run ends the show, and the
        // other then finds no ad with its id.
        case Step::Finish: FinishShow(p.id); break;
        case Step::Click:
            if (p.slot->format == AdFormat::Rewarded) OnRewardedAdClickedEvent.Raise(*p.slot->unit);
            else OnInterstitialClickedEvent.Raise(*p.slot->unit);
            break;
    }
}

// ---- Initialisation --------------------------------------------------------------------------

void AdsMediationService::InitializeSdk() {
    if (initialized_) {
        // Initialising again answers again, so a late subscriber still hears the configuration.
        After(0, Pending{.step = Step::AnswerInit});
        return;
    }
    // A repeated call while the first is pending adds no second FinishInit.
    if (initStarted_) return;
    // Checked before initStarted_ is set, so the caller can set a key and call again.
    if (sdkKey_.empty()) {
        Log::Error("Ads mediation: no SDK key set, initialisation not started");
        return;
    }
    initStarted_ = true;
    After(behaviour.initDelay, Pending{.step = Step::FinishInit});
}

// ---- Loading -----------------------------------------------------------------------------------

bool AdsMediationService::Fills(const std::string& unit) {
    // Outcomes set for this unit come first, then those set for any unit.
    for (const bool anyUnit : {false, true}) {
        auto it = anyUnit ? forcedLoads_.find(std::string()) : forcedLoads_.find(unit);
        // A queue that has been used up stays in the map, so emptiness is tested before front().
        if (it == forcedLoads_.end() || it->second.empty()) continue;
        // Copied to a plain bool before the erase, since front() of a vector<bool> gives a proxy
        // into the storage.
        const bool f = it->second.front();
        it->second.erase(it->second.begin());
        return f;
    }
    // Drawn just when no outcome was set, so a set outcome uses up no random number here.
    return random_.NextDouble() < behaviour.fillRate;
}

double AdsMediationService::LoadLatency() {
    // A maximum below the minimum is raised to it, giving a fixed latency. With 0.5 and 3.0, a
    // draw of 0.4 gives 0.5 + 2.5 * 0.4 = 1.5 seconds.
    const double lo = behaviour.loadLatencyMin, hi = std::max(behaviour.loadLatencyMin, behaviour.loadLatencyMax);
    return lo + (hi - lo) * random_.NextDouble();
}

void AdsMediationService::Load(AdFormat format, const std::string& unit) {
    Slot& s = slot(format, unit);
    // Counts requests, including those ignored or refused below.
    ++s.loadRequests;
    // A unit holds one ad: a load while one is loading, loaded or on screen is ignored.
    if (s.state != SlotState::Empty) return;
    s.state = SlotState::Loading;
    // Drawn before the fill outcome and also for a refused load. Changing this order would change
    // what a given seed produces.
    const double latency = LoadLatency();
    if (!initialized_) {
        After(latency, Pending{.step = Step::RefuseLoad, .slot = &s});
        return;
    }
    // The outcome is settled now and carried in the step, so later changes to the fill rate or the
    // set outcomes do not touch a load under way.
    bool fills = Fills(unit);
    if (loadOutcomeFilter) fills = loadOutcomeFilter(format, unit, fills);
    // Raised directly, not through After, and with the outcome as the filter left it.
    OnLoadOutcome.Raise(format, unit, fills);
    After(latency, Pending{.step = Step::FinishLoad, .slot = &s, .fills = fills});
}

bool AdsMediationService::IsReady(AdFormat format, const std::string& unit) const {
    const Slot* s = findSlot(format, unit);
    return s && s->state == SlotState::Ready;
}

int AdsMediationService::loadRequests(AdFormat format, const std::string& unit) const {
    const Slot* s = findSlot(format, unit);
    return s ? s->loadRequests : 0;
}

// ---- Showing -----------------------------------------------------------------------------------

void AdsMediationService::Show(AdFormat format, const std::string& unit, const std::string& placement,
                               const std::string&) {
    Slot& s = slot(format, unit);
    int failure = 0;
    // The order matters: a failure set by FailNextDisplay is reached just when the ad could
    // otherwise have been shown, and waits through shows refused for the first two reasons.
    if (showing_) failure = AdError::kAnotherAdShowing;
    else if (s.state != SlotState::Ready) failure = AdError::kNotReady;
    else if (failNextDisplay_) failure = *failNextDisplay_;
    if (failure != 0) {
        if (failure != AdError::kAnotherAdShowing && failure != AdError::kNotReady) {
            // A loaded ad that could not be shown is used up.
            failNextDisplay_.reset();
            s.state = SlotState::Empty;
        }
        // A failure is reported after the same delay as a successful display.
        After(behaviour.displayDelay, Pending{.step = Step::FailDisplay, .slot = &s, .code = failure});
        return;
    }
    s.state = SlotState::Showing;
    shown_.format = format;
    shown_.unit.assign(unit);
    shown_.placement.assign(placement);
    shown_.shownAt = now();
    // The record is reused from show to show, so the flags of the last one must be cleared.
    shown_.displayed = shown_.rewarded = shown_.closing = false;
    // A fresh id makes steps left over from an earlier show miss this one. If show 1 is closed
    // early, its queued Reward and Finish still come due, but shown(1) gives nothing while show 2
    // is on.
    shown_.id = nextShowId_++;
    showing_ = true;
    ScheduleTimeline(shown_);
}

// With the default times, a rewarded ad gets Display at 0.2, Reward at 0.2 + (30 - 0.5) = 29.7 and
// Finish at 30.2 seconds after Show; an interstitial gets Display at 0.2 and Finish at 5.2.
// Queuing them in this order settles ties: a reward lead longer than the ad puts Reward at the
// display time, still after Display, and a lead of zero puts it at the end, still before Finish.
void AdsMediationService::ScheduleTimeline(const ShownAd& ad) {
    Slot* s = &slot(ad.format, ad.unit);
    After(behaviour.displayDelay, Pending{.step = Step::Display, .slot = s, .id = ad.id});
    const bool rewarded = ad.format == AdFormat::Rewarded;
    const double length = rewarded ? behaviour.rewardedDisplayTime : behaviour.interstitialDisplayTime;
    if (rewarded)
        After(behaviour.displayDelay + std::max(0.0, length - behaviour.rewardBeforeEnd),
              Pending{.step = Step::Reward, .slot = s, .id = ad.id});
    After(behaviour.displayDelay + length, Pending{.step = Step::Finish, .slot = s, .id = ad.id});
}

void AdsMediationService::FinishShow(uint64_t id) {
    ShownAd* ad = shown(id);
    if (!ad) return;
    // The slot's own key names the unit: the ad's storage may take the next ad from a handler.
    Slot& s = slot(ad->format, ad->unit);
    // Read before any event is raised, because a handler may start a new show and overwrite the
    // ad's record.
    const bool displayed = ad->displayed;
    // The screen and the slot are freed before the events, so a handler of the hidden event can
    // load this unit or show another ad.
    showing_ = false;
    s.state = SlotState::Empty;
    // An ad closed before its display step still reports displayed, then hidden, so subscribers
    // get the pair in order.
    if (!displayed) RaiseDisplayed(s.format, *s.unit);
    RaiseHidden(s.format, *s.unit);
}

void AdsMediationService::FailNextDisplay(int errorCode) {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::FailNextDisplay, errorCode, false, {}});
    // Holds one code, not a queue: a second call before the next show replaces the first.
    failNextDisplay_ = errorCode;
}

// Slots are sorted by format and then unit, and a name is counted when it differs from the one
// before. Slots a, b of one format and b, c of the next number a as 1, b as 2 and c as 3. A new
// unit that sorts earlier shifts the numbers after it.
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

// Must count exactly as UnitNumber does, or a number would name a different unit. The count is at
// least 1 when first compared, so 0 matches nothing.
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
    // Appends, so several calls line up outcomes for successive loads.
    forcedLoads_[unit].push_back(fills);
}

void AdsMediationService::CloseAd() {
    // Reported before the checks, so a close with no ad on screen is recorded too.
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::Close, 0, false, {}});
    if (!showing_ || shown_.closing) return;
    // Blocks a pending reward and a second close at once, though the ad stays in currentAd() until
    // the Finish step runs.
    shown_.closing = true;
    After(0, Pending{.step = Step::Finish, .slot = &slot(shown_.format, shown_.unit), .id = shown_.id});
}

void AdsMediationService::ClickAd() {
    OnViewerInput.Raise(AdViewerInput{AdViewerInput::Kind::Click, 0, false, {}});
    if (!showing_) return;
    // Carries no show id: Run takes the format and the unit from the slot alone.
    After(0, Pending{.step = Step::Click, .slot = &slot(shown_.format, shown_.unit)});
}

// ---- Banners -----------------------------------------------------------------------------------

void AdsMediationService::CreateBanner(const std::string& unit, BannerPosition position) {
    auto it = banners_.find(unit);
    if (it == banners_.end()) {
        // A prepared banner moves over with its node, its record still as PrepareBanner made it.
        auto prepared = preparedBanners_.find(unit);
        if (prepared != preparedBanners_.end()) it = banners_.insert(preparedBanners_.extract(prepared)).position;
        else it = banners_.emplace(unit, Banner{}).first;
    }
    // Creating a banner again moves it but keeps its colour and visibility. A new one stays hidden
    // until ShowBanner.
    Banner& b = it->second;
    b.unit = unit;
    b.position = position;
}

void AdsMediationService::SetBannerBackgroundColor(const std::string& unit, Color color) {
    // A unit without a created banner is ignored, here and in ShowBanner and HideBanner; a banner
    // merely prepared counts as not created.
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
    // Banners are never removed and their nodes do not move, so the pointer stays good and shows
    // later changes.
    return it == banners_.end() ? nullptr : &it->second;
}

// ---- Events ------------------------------------------------------------------------------------

void AdsMediationService::RaiseLoaded(AdFormat f, const std::string& unit) {
    // Anything but Rewarded goes to the interstitial events, here and in the functions below, so a
    // further format would need its own branch in each.
    if (f == AdFormat::Rewarded) OnRewardedAdLoadedEvent.Raise(unit);
    else OnInterstitialLoadedEvent.Raise(unit);
}
void AdsMediationService::RaiseLoadFailed(AdFormat f, const std::string& unit, int code) {
    // Reached from a refused load and from one without fill; the code tells them apart.
    if (f == AdFormat::Rewarded) OnRewardedAdLoadFailedEvent.Raise(unit, code);
    else OnInterstitialLoadFailedEvent.Raise(unit, code);
}
void AdsMediationService::RaiseDisplayFailed(AdFormat f, const std::string& unit, int code) {
    // No hidden event follows a failed display, so a subscriber waiting for the ad to end must
    // listen to this one as well.
    if (f == AdFormat::Rewarded) OnRewardedAdFailedToDisplayEvent.Raise(unit, code);
    else OnInterstitialAdFailedToDisplayEvent.Raise(unit, code);
}
void AdsMediationService::RaiseDisplayed(AdFormat f, const std::string& unit) {
    // Called by the Display step or, for an ad closed sooner, by FinishShow; the displayed flag
    // and the show id keep it to one event a show.
    if (f == AdFormat::Rewarded) OnRewardedAdDisplayedEvent.Raise(unit);
    else OnInterstitialDisplayedEvent.Raise(unit);
}
void AdsMediationService::RaiseHidden(AdFormat f, const std::string& unit) {
    if (f == AdFormat::Rewarded) OnRewardedAdHiddenEvent.Raise(unit);
    else OnInterstitialHiddenEvent.Raise(unit);
}

}  // namespace engine
