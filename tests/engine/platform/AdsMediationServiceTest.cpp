/*
 * Drives the ad service through initialisation, loading, showing and banners, and checks what it
 * reports and when. A Fixture owns an engine, and its Recorder subscribes to the service's events.
 * A test makes a request, advances the engine's clock past the delay set in the service's
 * behaviour, then compares the recorded events. Order matters: a load made before initialisation
 * is answered with a failure, and a show needs a loaded ad. Waits are computed from the behaviour
 * fields plus a small margin, so they follow those settings when they change.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
// The same id serves interstitials, rewarded ads and banners, so a test can load one format and
// see that the other stays unready.
const std::string kUnit = "0123456789abcdef";

// Records every event of the service as a line "time name unit [extra]".
struct Recorder {
    std::vector<std::string> events;
    // Runs parallel to events: times[i] is the moment events[i] was heard. This holds only while
    // both lists are cleared together, so a test that clears events alone must not index times
    // afterwards.
    std::vector<double> times;
    Engine* engine;
    // The text is the event name, followed for failures by a space and the error code. The unit id
    // is dropped, so these lists cannot tell two units of one format apart. Times come from the
    // unscaled clock, which keeps running when a test sets the time scale to 0.
    void Add(const std::string& e) {
        events.push_back(e);
        times.push_back(engine->unscaledTime());
    }
    // Every handler captures this, so a Recorder has to stay at the address where it was built;
    // the handlers would go on filling the original, not a copy.
    explicit Recorder(Engine& eng) : engine(&eng) {
        auto& s = eng.system<AdsMediationService>();
        s.OnSdkInitializedEvent.Subscribe(this, [this](const SdkConfiguration&) { Add("init"); });
        s.OnInterstitialLoadedEvent.Subscribe(this, [this](const std::string&) { Add("i.loaded"); });
        s.OnInterstitialLoadFailedEvent.Subscribe(this, [this](const std::string&, int c) { Add("i.loadfail " + std::to_string(c)); });
        s.OnInterstitialAdFailedToDisplayEvent.Subscribe(this, [this](const std::string&, int c) { Add("i.showfail " + std::to_string(c)); });
        s.OnInterstitialDisplayedEvent.Subscribe(this, [this](const std::string&) { Add("i.displayed"); });
        s.OnInterstitialHiddenEvent.Subscribe(this, [this](const std::string&) { Add("i.hidden"); });
        s.OnRewardedAdLoadedEvent.Subscribe(this, [this](const std::string&) { Add("r.loaded"); });
        s.OnRewardedAdLoadFailedEvent.Subscribe(this, [this](const std::string&, int c) { Add("r.loadfail " + std::to_string(c)); });
        s.OnRewardedAdFailedToDisplayEvent.Subscribe(this, [this](const std::string&, int c) { Add("r.showfail " + std::to_string(c)); });
        s.OnRewardedAdDisplayedEvent.Subscribe(this, [this](const std::string&) { Add("r.displayed"); });
        s.OnRewardedAdClickedEvent.Subscribe(this, [this](const std::string&) { Add("r.clicked"); });
        s.OnRewardedAdHiddenEvent.Subscribe(this, [this](const std::string&) { Add("r.hidden"); });
        s.OnRewardedAdReceivedRewardEvent.Subscribe(this, [this](const std::string&, const AdReward&) { Add("r.reward"); });
    }
};

// Member order matters: ads and rec are initialised from t.engine(), so t must be declared before
// them. It also means rec is destroyed before the engine it points to.
struct Fixture {
    testing_support::QuietLog quiet;
    TestEngine t;
    AdsMediationService& ads = t.engine().system<AdsMediationService>();
    Recorder rec{t.engine()};
    explicit Fixture(uint64_t seed = 1) : t(seed) {}
    // Clears the "init" event at the end, so a test's expected list starts with its own requests.
    // A failing ASSERT_TRUE returns from this helper only: the lists stay uncleared and the
    // calling test carries on.
    void Initialise() {
        ads.SetSdkKey("key");
        ads.InitializeSdk();
        t.Seconds(ads.behaviour.initDelay + 0.05);
        ASSERT_TRUE(ads.IsInitialized());
        rec.events.clear();
        rec.times.clear();
    }
    void LoadRewarded() {
        // Forces a fill, so the result does not depend on the fill rate. Waiting for the longest
        // latency covers whatever latency this load gets. Call it after Initialise, since an
        // earlier load fails.
        ads.SetNextLoadOutcome(true);
        ads.LoadRewardedAd(kUnit);
        t.Seconds(ads.behaviour.loadLatencyMax + 0.05);
        ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));
        rec.events.clear();
        rec.times.clear();
    }
};
}  // namespace

TEST(AdsMediationService, InitialisationCompletesAfterItsDelayAndNeedsAKey) {
    testing_support::QuietLog quiet;
    Fixture f;
    LogCapture log;
    f.ads.InitializeSdk();
    f.t.Seconds(5);
    EXPECT_FALSE(f.ads.IsInitialized());
    EXPECT_TRUE(log.Contains("no SDK key"));
    f.ads.SetSdkKey("some-key");
    f.ads.InitializeSdk();
    // The two waits bracket the delay: 0.1 before its end nothing is ready, and 0.15 more lands
    // 0.05 past it.
    f.t.Seconds(f.ads.behaviour.initDelay - 0.1);
    EXPECT_FALSE(f.ads.IsInitialized());
    f.t.Seconds(0.15);
    EXPECT_TRUE(f.ads.IsInitialized());
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"init"}));
    // The key must never be written to the log.
    EXPECT_FALSE(log.Contains("some-key"));
    f.ads.InitializeSdk();  // already initialised: answers again on the next delivery
    EXPECT_EQ(f.rec.events.size(), 1u);
    f.t.Frame();
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"init", "init"}));
}

TEST(AdsMediationService, LoadsTakeTheirLatencyAndFailWithoutFillOrBeforeInitialisation) {
    Fixture f;
    f.ads.LoadInterstitial(kUnit);
    f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"i.loadfail " + std::to_string(AdError::kNotInitialized)}));
    f.Initialise();
    f.ads.SetNextLoadOutcome(false);
    f.ads.LoadInterstitial(kUnit);
    f.t.Frame();
    EXPECT_TRUE(f.rec.events.empty());  // never within the frame of the request
    f.t.Seconds(f.ads.behaviour.loadLatencyMax);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"i.loadfail " + std::to_string(AdError::kNoFill)}));
    // The recorded time is a clock reading, not the time since the request, so the bound includes
    // the initDelay that had already passed when the load was made. The 1e-9 absorbs
    // floating-point rounding.
    EXPECT_GE(f.rec.times[0] + 1e-9, f.ads.behaviour.initDelay + f.ads.behaviour.loadLatencyMin);
    f.ads.SetNextLoadOutcome(true);
    f.ads.LoadInterstitial(kUnit);
    f.ads.LoadInterstitial(kUnit);  // a second load while loading is ignored
    f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
    EXPECT_EQ(f.rec.events.back(), "i.loaded");
    // One no-fill failure plus one load. Had the repeated request been accepted, a third event
    // would be here.
    EXPECT_EQ(f.rec.events.size(), 2u);
    EXPECT_TRUE(f.ads.IsInterstitialReady(kUnit));
    EXPECT_FALSE(f.ads.IsRewardedAdReady(kUnit));  // formats keep separate slots
}

TEST(AdsMediationService, FillRateAndLatencyRepeatUnderTheSameSeed) {
    // Plays twelve loads on a fresh engine and returns each result with its time. Nothing is
    // cleared after Initialise, so times.front() stays the first load's answer and the first pair
    // has time 0.
    auto run = [](uint64_t seed) {
        Fixture f(seed);
        f.ads.behaviour.fillRate = 0.5;
        f.Initialise();
        std::vector<std::pair<std::string, double>> out;
        for (int i = 0; i < 12; ++i) {
            f.ads.LoadRewardedAd(kUnit);
            f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
            out.emplace_back(f.rec.events.back(), f.rec.times.back() - f.rec.times.front());
            // A filled slot is used up by showing and closing the ad, so each round begins with no
            // ad ready. The two frames let the show's events arrive before the next load, whose
            // answer is then the last event.
            if (f.ads.IsRewardedAdReady(kUnit)) {
                f.ads.ShowRewardedAd(kUnit);
                f.ads.CloseAd();
                f.t.Frame(2);
            }
        }
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Both outcomes must occur, otherwise equal runs would prove little about the fill rate. With
    // independent draws at 0.5, twelve equal results would come up for 2 seeds in 4096.
    int fills = 0;
    for (auto& e : a) fills += e.first == "r.loaded";
    EXPECT_GT(fills, 0);
    EXPECT_LT(fills, 12);
}

TEST(AdsMediationService, RewardedAdPlaysGrantsNearTheEndThenHidesWhileGameTimeIsPaused) {
    Fixture f;
    f.Initialise();
    f.LoadRewarded();
    f.t.engine().SetTimeScale(0);  // the game pauses itself while the ad is on screen
    const double start = f.t.engine().unscaledTime();
    f.ads.ShowRewardedAd(kUnit, "", "");
    // Showing takes the screen at once, as currentAd() confirms, but its events only come later.
    EXPECT_TRUE(f.rec.events.empty());
    ASSERT_NE(f.ads.currentAd(), nullptr);
    EXPECT_EQ(f.ads.currentAd()->format, AdFormat::Rewarded);
    f.t.Seconds(f.ads.behaviour.displayDelay + f.ads.behaviour.rewardedDisplayTime + 0.05);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"r.displayed", "r.reward", "r.hidden"}));
    const auto& b = f.ads.behaviour;
    // The lists were emptied by LoadRewarded, so index 1 is the reward and index 2 the hiding. The
    // reward is due rewardBeforeEnd before the display time runs out. Events are heard as the
    // engine steps, hence the tolerance of 0.02.
    EXPECT_NEAR(f.rec.times[1] - start, b.displayDelay + b.rewardedDisplayTime - b.rewardBeforeEnd, 0.02);
    EXPECT_NEAR(f.rec.times[2] - start, b.displayDelay + b.rewardedDisplayTime, 0.02);
    EXPECT_EQ(f.ads.currentAd(), nullptr);
    EXPECT_FALSE(f.ads.IsRewardedAdReady(kUnit));  // used up
}

TEST(AdsMediationService, ViewerCanCloseEarlyClickOrTheDisplayCanFail) {
    Fixture f;
    f.Initialise();
    f.LoadRewarded();
    f.ads.ShowRewardedAd(kUnit);
    f.t.Seconds(3);
    f.ads.ClickAd();
    f.ads.CloseAd();
    f.t.Frame(2);
    // There is no "r.reward": the viewer closed the ad before the point at which it is granted.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"r.displayed", "r.clicked", "r.hidden"}));

    f.LoadRewarded();
    f.ads.FailNextDisplay();
    f.ads.ShowRewardedAd(kUnit);
    f.t.Seconds(1);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"r.showfail " + std::to_string(AdError::kDisplayFailed)}));
    // A display that fails still uses up the loaded ad, unlike a show refused because another ad
    // is on screen, which leaves it ready.
    EXPECT_FALSE(f.ads.IsRewardedAdReady(kUnit));
    EXPECT_EQ(f.ads.currentAd(), nullptr);

    f.rec.events.clear();
    f.ads.ShowInterstitial(kUnit);  // nothing loaded
    f.t.Seconds(1);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"i.showfail " + std::to_string(AdError::kNotReady)}));
}

TEST(AdsMediationService, InterstitialShowsForItsDisplayTimeAndOnlyOneAdAtATime) {
    Fixture f;
    f.Initialise();
    f.LoadRewarded();
    f.ads.SetNextLoadOutcome(true);
    f.ads.LoadInterstitial(kUnit);
    f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
    f.rec.events.clear();
    f.ads.ShowInterstitial(kUnit);
    f.ads.ShowRewardedAd(kUnit);  // refused: another ad is on screen
    f.t.Seconds(f.ads.behaviour.displayDelay + f.ads.behaviour.interstitialDisplayTime + 0.05);
    // The refusal arrives while the interstitial is up and does not cut it short: "i.hidden" still
    // follows.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"i.displayed", "r.showfail " + std::to_string(AdError::kAnotherAdShowing),
                                                      "i.hidden"}));
    EXPECT_TRUE(f.ads.IsRewardedAdReady(kUnit));  // the refused one is still loaded
}

TEST(AdsMediationService, BannerKeepsPositionColourAndVisibility) {
    Fixture f;
    EXPECT_EQ(f.ads.banner(kUnit), nullptr);
    f.ads.CreateBanner(kUnit, BannerPosition::BottomCenter);
    f.ads.SetBannerBackgroundColor(kUnit, Color(0, 1, 0, 1));
    ASSERT_NE(f.ads.banner(kUnit), nullptr);
    // Creating a banner does not show it, yet it already accepts a colour.
    EXPECT_FALSE(f.ads.banner(kUnit)->visible);
    f.ads.ShowBanner(kUnit);
    f.ads.SetBannerBackgroundColor(kUnit, Color(0, 0, 0, 0));
    EXPECT_TRUE(f.ads.banner(kUnit)->visible);
    EXPECT_EQ(f.ads.banner(kUnit)->background, Color(0, 0, 0, 0));
    EXPECT_EQ(f.ads.banner(kUnit)->position, BannerPosition::BottomCenter);
    f.ads.HideBanner(kUnit);
    EXPECT_FALSE(f.ads.banner(kUnit)->visible);
}

// Units and banners made ahead of their first use stay out of sight until then, and once used
// they are what a unit or banner met for the first time would be: two services, one with
// everything prepared (and more prepared than is ever used), play the same calls and hear the
// same events, number the same units and hold the same banners.
TEST(AdsMediationService, PreparedUnitsAndBannersActAsIfMetForTheFirstTime) {
    const std::string interstitial = "interstitial-unit-with-a-long-name", rewarded = "rw", banner = "banner-unit-long-name";
    // Both services get the same seed, so latencies and fills should match. If preparing disturbed
    // the random sequence, the exact comparison of times below would show it.
    Fixture plain(3), prepared(3);
    prepared.ads.PrepareUnit(AdFormat::Interstitial, interstitial);
    prepared.ads.PrepareUnit(AdFormat::Rewarded, rewarded);
    // The same id is prepared for the other format too, and the last load in play uses it that
    // way. UnitNumber takes no format, so an id has one number across both.
    prepared.ads.PrepareUnit(AdFormat::Rewarded, interstitial);
    prepared.ads.PrepareUnit(AdFormat::Interstitial, "a-unit-never-used");
    prepared.ads.PrepareUnit(AdFormat::Interstitial, interstitial);  // twice is once
    prepared.ads.PrepareBanner(banner);
    prepared.ads.PrepareBanner("b-banner-never-made");

    // Unseen before use: no number, no banner, no requests; a banner not yet made takes no calls.
    EXPECT_EQ(prepared.ads.UnitNumber(interstitial), 0u);
    // Number 0 means a unit not met yet, and an empty name means that no unit holds that number.
    EXPECT_EQ(prepared.ads.UnitAt(1), "");
    EXPECT_EQ(prepared.ads.loadRequests(AdFormat::Interstitial, interstitial), 0);
    EXPECT_FALSE(prepared.ads.IsInterstitialReady(interstitial));
    prepared.ads.ShowBanner(banner);
    prepared.ads.SetBannerBackgroundColor(banner, Color(1, 0, 0, 1));
    EXPECT_EQ(prepared.ads.banner(banner), nullptr);

    auto play = [&](Fixture& f) {
        f.ads.LoadRewardedAd(rewarded);  // before the initialisation: refused
        f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
        f.ads.SetSdkKey("key");
        f.ads.InitializeSdk();
        f.t.Seconds(f.ads.behaviour.initDelay + 0.05);
        f.ads.CreateBanner(banner, BannerPosition::BottomCenter);
        for (int round = 0; round < 6; ++round) {
            f.ads.LoadInterstitial(interstitial);
            f.ads.LoadRewardedAd(rewarded);
            f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
            // Even rounds show the interstitial and odd rounds the rewarded ad. The format left
            // out can still be loaded when the next round requests it again, so loads on a filled
            // slot are compared as well.
            if (round % 2) f.ads.ShowRewardedAd(rewarded);
            else f.ads.ShowInterstitial(interstitial);
            f.t.Seconds(f.ads.behaviour.rewardedDisplayTime + 1);
        }
        f.ads.LoadRewardedAd(interstitial);
        f.t.Seconds(f.ads.behaviour.loadLatencyMax + 0.05);
    };
    play(plain);
    play(prepared);
    // Guards against two nearly empty lists passing as equal.
    EXPECT_GT(plain.rec.events.size(), 10u);
    EXPECT_EQ(prepared.rec.events, plain.rec.events);
    EXPECT_EQ(prepared.rec.times, plain.rec.times);
    for (const std::string* unit : {&interstitial, &rewarded}) {
        EXPECT_EQ(prepared.ads.UnitNumber(*unit), plain.ads.UnitNumber(*unit));
        // Includes a pair that is never requested, the rewarded unit as an interstitial, whose
        // count must match too.
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded})
            EXPECT_EQ(prepared.ads.loadRequests(format, *unit), plain.ads.loadRequests(format, *unit));
    }
    EXPECT_EQ(prepared.ads.UnitNumber("a-unit-never-used"), 0u);
    // Only two ids are used, so the range reaches beyond their numbers and would reveal a prepared
    // but unused unit that had been given one.
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(prepared.ads.UnitAt(n), plain.ads.UnitAt(n)) << n;
    // The banner made from its prepared record holds what a fresh one holds: the early colour and
    // visibility were not kept.
    const auto* a = plain.ads.banner(banner);
    const auto* b = prepared.ads.banner(banner);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->unit, a->unit);
    EXPECT_EQ(b->position, a->position);
    EXPECT_EQ(b->background, a->background);
    EXPECT_EQ(b->visible, a->visible);
    EXPECT_EQ(prepared.ads.banner("b-banner-never-made"), nullptr);
}
