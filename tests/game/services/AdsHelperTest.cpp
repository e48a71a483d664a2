/*
 * Drives AdsHelper against the mediation service of a test engine and checks what comes out: load
 * requests, the time scale, cooldown timers, the caller's answer and the analytics reports.
 * Cooldowns are tested by setting the clock by hand relative to initTime, while running frames
 * lets the service's own delays pass. Reports wait for a connectivity check, so a test settles the
 * checks before it reads them by event name. A rewarded ad is shown in two steps: IsRewardedReady
 * supplies the placement that later reports carry, then ShowRewarded takes the callback.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/AdReports.h"

using namespace engine;
using services_test::ServicesFixture;

namespace {
using Params = EventParameters;

// Compares whole parameter lists, so a record with one extra entry, such as a placement, is not
// counted. Each comparison adds 0 or 1 to the sum.
int CountOf(const std::vector<EventRecord>& events, const Params& p) {
    int n = 0;
    for (auto& e : events) n += e.parameters == p;
    return n;
}
}  // namespace

TEST(AdsHelper, FirstCreatedIsTheInstanceAndInitRunsOnce) {
    ServicesFixture f;
    AdsHelper* a = f.MakeHelper();
    AdsHelper* b = f.MakeHelper();
    EXPECT_EQ(AdsHelper::Instance(), a);
    EXPECT_NE(AdsHelper::Instance(), b);
    int inited = 0;
    a->OnInited.Subscribe(&inited, [&] { ++inited; });
    EXPECT_TRUE(a->CanShowRewarded());  // before Init
    a->Init();
    // A repeated Init must not start a second initialisation; otherwise the event count and the
    // load counts below would exceed 1.
    a->Init();
    EXPECT_TRUE(a->Initialized);
    // Initialized is set as soon as Init is called, whereas Inited() turns true only after the
    // service's start-up delay has run.
    EXPECT_FALSE(a->Inited());
    f.t.Seconds(f.ads.behaviour.initDelay + 0.05);
    EXPECT_TRUE(a->Inited());
    EXPECT_EQ(a->InitState(), f.ads.behaviour.consent);
    EXPECT_EQ(inited, 1);
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Interstitial, a->interstitialAdUnitId), 1);
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Rewarded, a->rewardedAdUnitId), 1);
    // The banner waits at the bottom centre, green, until the game shows it transparent.
    const auto* banner = f.ads.banner(a->bannerAdUnitId);
    // Stops the test here because the lines below dereference the banner. The same pointer is read
    // again after each later call, so the service has to keep this one object while it is shown
    // and hidden.
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, Color(0, 1, 0, 1));
    EXPECT_FALSE(banner->visible);
    a->LoadBaner();
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->background, Color(0, 0, 0, 0));
    a->HideBanner();
    EXPECT_FALSE(banner->visible);
    a->ShowBanner();
    EXPECT_TRUE(banner->visible);
}

TEST(AdsHelper, InterstitialWaitsForItsCooldownThenReportsPausesAndShows) {
    ServicesFixture f;
    // Stored before the ad is asked for, because the interstitial's availability report carries
    // this value. level_count is left unset here and is reported as 0.
    PlayerPrefs::SetInt("level", 7);
    AdsHelper* h = f.InitHelper();
    ASSERT_TRUE(f.ads.IsInterstitialReady(h->interstitialAdUnitId));
    LogCapture log;

    // One second short of the 40 s cooldown, which counts from initialisation. The next attempt,
    // at exactly 40 s, goes through, so the limit is inclusive.
    f.clock->Set(f.initTime + 39);
    h->ShowInterstitial("New zone");
    EXPECT_EQ(f.t.engine().routineCount(), 0u);  // no check started, nothing to report
    EXPECT_EQ(f.ads.currentAd(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.f);

    f.clock->Set(f.initTime + 40);
    h->ShowInterstitial("New zone");
    EXPECT_TRUE(log.Contains("<color=green>40 40</color>"));
    // No frame has run since the call, so the pause comes from ShowInterstitial itself and does
    // not wait for the ad to appear.
    EXPECT_EQ(Time::timeScale(), 0.f);
    ASSERT_NE(f.ads.currentAd(), nullptr);
    EXPECT_EQ(f.ads.currentAd()->format, AdFormat::Interstitial);
    // The cooldown restarts when the ad is asked for, at 40, so the next attempt is due at 80 and
    // the one at 79.5 is still ignored.
    EXPECT_EQ(h->interstitialTimer, f.initTime + 40);

    // Within the next 40 s nothing more happens, even with the ad still on screen.
    f.clock->Set(f.initTime + 79.5);
    // Compared before and after the call instead of with zero, because the first show's
    // connectivity check may still be running.
    const size_t routines = f.t.engine().routineCount();
    h->ShowInterstitial("New zone");
    EXPECT_EQ(f.t.engine().routineCount(), routines);

    f.t.Seconds(f.ads.behaviour.displayDelay + 0.05);  // displayed
    f.SettleChecks();
    const auto available = f.Named(AdReports::kAvailable);
    ASSERT_EQ(available.size(), 1u);
    // An interstitial's availability result is text and comes with the two level entries; a
    // rewarded ad's result is a bool and has no level entries.
    EXPECT_EQ(available[0].parameters, (Params{{"ad_type", "interstitial"},
                                               {"placement", "New zone"},
                                               {"result", "success"},
                                               {"connection", 1},
                                               {"level", 7},
                                               {"level_count", 0}}));
    // Displayed: a start report and a watch report, answering in either order.
    const auto started = f.Named(AdReports::kStarted);
    const auto watched = f.Named(AdReports::kWatch);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(watched.size(), 1u);
    // The start report of an interstitial carries the fixed placement "after_level", not the "New
    // zone" passed to ShowInterstitial.
    EXPECT_EQ(started[0].parameters,
              (Params{{"ad_type", "interstitial"}, {"placement", "after_level"}, {"result", "start"}, {"connection", 1}}));
    // The watch report takes its placement from RewardedPlacement, which is empty here because no
    // rewarded offer has asked yet.
    EXPECT_EQ(watched[0].parameters,
              (Params{{"ad_type", "interstitial"}, {"placement", ""}, {"result", "watched"}, {"connection", 1}}));

    // Closing the ad resumes time, restarts the cooldown and loads the next one.
    f.ads.CloseAd();
    f.t.Frame();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Interstitial, h->interstitialAdUnitId), 2);
    // The show set the timer to initTime + 40, so a value above 79.5 can only come from the
    // closing of the ad.
    EXPECT_GT(h->interstitialTimer, f.initTime + 79.5);
}

TEST(AdsHelper, InterstitialNotAvailableStillRestartsTheCooldown) {
    ServicesFixture f;
    // Initialised without ads to show, as the assertion below confirms.
    AdsHelper* h = f.InitHelper(false);
    ASSERT_FALSE(f.ads.IsInterstitialReady(h->interstitialAdUnitId));
    f.clock->Set(f.initTime + 40);
    h->ShowInterstitial("StopOnPlace");
    // Time must keep running when there is no ad, since no closing event would follow to resume
    // it.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(f.ads.currentAd(), nullptr);
    // The attempt at 40 restarted the cooldown although nothing was shown. So 79 is 39 s later and
    // is ignored, while 80 is 40 s later and is reported, which makes two reports in all.
    f.clock->Set(f.initTime + 79);
    h->ShowInterstitial("StopOnPlace");
    f.clock->Set(f.initTime + 80);
    h->ShowInterstitial("Farm location");
    f.SettleChecks();
    const auto available = f.Named(AdReports::kAvailable);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(std::get<std::string>(*available[0].parameters.Find("placement")), "StopOnPlace");
    EXPECT_EQ(std::get<std::string>(*available[0].parameters.Find("result")), "not_available");
    EXPECT_EQ(std::get<std::string>(*available[1].parameters.Find("placement")), "Farm location");
    EXPECT_EQ(f.Named(AdReports::kStarted).size(), 0u);
}

TEST(AdsHelper, RestCDAndRewardedAdsRestartTheInterstitialCooldown) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    f.clock->Set(f.initTime + 100);
    // Moves the start of the cooldown to 100. Counted from initialisation, 139 would be long past
    // the 40 s; counted from here it is only 39 s, so no ad appears.
    h->RestCD();
    f.clock->Set(f.initTime + 139);
    h->ShowInterstitial("Transformation");
    EXPECT_EQ(f.ads.currentAd(), nullptr);
    ASSERT_TRUE(h->IsRewardedReady("Get potion"));
    h->ShowRewarded([](bool) {});
    // The rewarded ad sets the interstitial timer at the moment it is shown, so an interstitial
    // cannot follow directly after it.
    EXPECT_EQ(h->interstitialTimer, f.initTime + 139);
}

TEST(AdsHelper, CanShowRewardedUntilTheFirstRewardedAdThenAfterEachCooldown) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    EXPECT_TRUE(h->CanShowRewarded());
    f.clock->Set(f.initTime + 5);
    EXPECT_TRUE(h->CanShowRewarded());  // Init set the timer, but no rewarded ad has been shown yet
    ASSERT_TRUE(h->IsRewardedReady("Get potion"));
    h->ShowRewarded([](bool) {});
    EXPECT_TRUE(h->first);
    EXPECT_FALSE(h->CanShowRewarded());
    // The rewarded cooldown is 180 s from the show at 5: 179 s later it still blocks, and at
    // exactly 180 s it ends.
    f.clock->Set(f.initTime + 5 + 179);
    EXPECT_FALSE(h->CanShowRewarded());
    f.clock->Set(f.initTime + 5 + 180);
    EXPECT_TRUE(h->CanShowRewarded());
}

TEST(AdsHelper, RewardedOfferPlaysThroughTheServicePausingGameTimeAndAnswersTrueOnce) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    std::vector<bool> answers;
    ASSERT_TRUE(h->IsRewardedReady("ChestX3"));
    h->ShowRewarded([&](bool r) { answers.push_back(r); });
    EXPECT_TRUE(h->RewardedIsActive);
    EXPECT_EQ(Time::timeScale(), 0.f);
    const double gameTime = f.t.engine().time();
    const auto& b = f.ads.behaviour;
    // Stops 0.1 s before the reward is due. The service's delays pass although the time scale is
    // 0, so they do not depend on game time.
    f.t.Seconds(b.displayDelay + b.rewardedDisplayTime - b.rewardBeforeEnd - 0.1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(f.t.engine().time(), gameTime);  // game time stood still while the ad played
    f.t.Seconds(0.2);  // the reward arrives
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Time resumes with the reward, while the ad has still to be hidden.
    EXPECT_EQ(Time::timeScale(), 1.f);
    f.t.Seconds(b.rewardBeforeEnd + 0.1);  // then the ad is hidden
    EXPECT_EQ(f.ads.currentAd(), nullptr);
    // The hidden event that follows a granted reward must not answer the caller a second time.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(h->RewardedIsActive);
    EXPECT_GT(f.t.engine().time(), gameTime);
    // One request came from the start-up and one from the reload after this ad.
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Rewarded, h->rewardedAdUnitId), 2);

    f.SettleChecks();
    const auto available = f.Named(AdReports::kAvailable);
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].parameters,
              (Params{{"ad_type", "rewarded"}, {"placement", "ChestX3"}, {"result", true}, {"connection", 1}}));
    const auto started = f.Named(AdReports::kStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].parameters,
              (Params{{"ad_type", "rewarded"}, {"placement", "ChestX3"}, {"result", "success"}, {"connection", 1}}));
    const auto watched = f.Named(AdReports::kWatch);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].parameters,
              (Params{{"ad_type", "rewarded"}, {"placement", "ChestX3"}, {"result", "watched"}, {"connection", 1}}));
}

TEST(AdsHelper, RewardedAdClosedEarlyAnswersFalseOnce) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    std::vector<bool> answers;
    ASSERT_TRUE(h->IsRewardedReady("Full Hp"));
    h->ShowRewarded([&](bool r) { answers.push_back(r); });
    f.t.Seconds(3);
    f.ads.CloseAd();
    // Runs for the full length of an ad, so a reward still pending after the early close would
    // show up as a second answer.
    f.t.Seconds(f.ads.behaviour.rewardedDisplayTime);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(h->RewardedIsActive);
    EXPECT_FALSE(h->RewardedCB);
    // A hidden event with nobody waiting answers no one.
    h->OnRewardedAdDismissedEvent(h->rewardedAdUnitId);
    EXPECT_EQ(answers, std::vector<bool>{false});
    f.SettleChecks();
    // For a rewarded ad the watch report belongs to the reward, so closing early sends none.
    EXPECT_EQ(f.Named(AdReports::kWatch).size(), 0u);
}

TEST(AdsHelper, RewardedCallbackMayStartTheNextOfferFromInsideTheAnswer) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    int calls = 0;
    std::function<void(bool)> second = [&](bool) { ++calls; };
    ASSERT_TRUE(h->IsRewardedReady("PiggyBank"));
    // The helper must let go of its stored callback before calling it. Clearing it afterwards
    // would wipe the one that this callback stores for the next offer.
    h->ShowRewarded([&](bool) {
        ++calls;
        h->RewardedIsActive = true;  // as if a new ad had been shown from the callback
        h->RewardedCB = second;
    });
    // Raised directly, without running frames, so only the first callback can have been called
    // when the count is read.
    h->OnRewardedAdReceivedRewardEvent(h->rewardedAdUnitId, {});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h->RewardedCB);  // the new offer's callback survives the first answer
}

// Every report names the placement of the offer it belongs to, even when another offer asks before
// the report has been sent (its connectivity check answers frames later) or asks from inside the
// answer of the ad before it.
TEST(AdsHelper, EachReportKeepsThePlacementOfTheOfferThatAsked) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    // Lists the placements of one event in the order reported. A record without a placement yields
    // "(none)", which fails the comparison instead of dereferencing null.
    auto placements = [&](const char* event) {
        std::vector<std::string> out;
        for (const auto& e : f.Named(event)) {
            const auto* p = e.parameters.Find("placement");
            out.push_back(p ? std::get<std::string>(*p) : "(none)");
        }
        return out;
    };
    // Two offers ask in the same frame; the second one shows its ad.
    EXPECT_TRUE(h->IsRewardedReady("Get potion"));
    ASSERT_TRUE(h->IsRewardedReady("ChestX3"));
    std::vector<bool> answers;
    h->ShowRewarded([&](bool r) {
        answers.push_back(r);
        // The granted reward leads straight to the next offer.
        h->IsRewardedReady("PiggyBank");
    });
    // Another offer asks while the ad plays, before the start report has gone out.
    h->IsRewardedReady("Full Hp");
    const auto& b = f.ads.behaviour;
    f.t.Seconds(b.displayDelay + b.rewardedDisplayTime + 0.5);
    ASSERT_EQ(answers, std::vector<bool>{true});
    f.SettleChecks();
    // Follows the order of asking: two offers before the show, "Full Hp" while the ad plays and
    // "PiggyBank" from inside the answer.
    EXPECT_EQ(placements(AdReports::kAvailable), (std::vector<std::string>{"Get potion", "ChestX3", "Full Hp", "PiggyBank"}));
    EXPECT_EQ(placements(AdReports::kStarted), std::vector<std::string>{"ChestX3"});
    // A report that read the current placement only when its check was answered would name "Full
    // Hp" or "PiggyBank" here.
    EXPECT_EQ(placements(AdReports::kWatch), std::vector<std::string>{"ChestX3"});
}

TEST(AdsHelper, ShowRewardedWithoutCallbackOrWithoutAnAdDoesNothing) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper(false);
    LogCapture log;
    h->ShowRewarded(nullptr);
    EXPECT_EQ(log.Count("AdsHelper.ShowRewarded, callback == null"), 1);
    bool called = false;
    // With no ad loaded the callback is dropped rather than kept for later: it is still uncalled
    // after 40 s. The first flag stays false too, so the rewarded cooldown does not begin.
    h->ShowRewarded([&](bool) { called = true; });
    EXPECT_FALSE(h->RewardedIsActive);
    EXPECT_FALSE(h->first);
    EXPECT_EQ(Time::timeScale(), 1.f);
    f.t.Seconds(40);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.ads.currentAd(), nullptr);
}

TEST(AdsHelper, DisplayFailureLeavesGameTimeRunningReportsAndReloads) {
    ServicesFixture f;
    AdsHelper* h = f.InitHelper();
    // Interstitial.
    f.clock->Set(f.initTime + 40);
    // Arms one failure only, which is why it is called again before the rewarded ad. The ad still
    // counts as ready, so game time is paused until the failure is known.
    f.ads.FailNextDisplay();
    h->ShowInterstitial("Die");
    EXPECT_EQ(Time::timeScale(), 0.f);
    f.t.Seconds(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Interstitial, h->interstitialAdUnitId), 2);
    // Rewarded: the caller hears "no reward" once instead of waiting for ever.
    std::vector<bool> answers;
    ASSERT_TRUE(h->IsRewardedReady("OpenGate"));
    f.ads.FailNextDisplay();
    h->ShowRewarded([&](bool r) { answers.push_back(r); });
    EXPECT_EQ(Time::timeScale(), 0.f);
    f.t.Seconds(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Rewarded, h->rewardedAdUnitId), 2);
    f.SettleChecks();
    const auto started = f.Named(AdReports::kStarted);
    // Failure reports carry no placement, and the match on the whole list checks that as well.
    EXPECT_EQ(CountOf(started, Params{{"ad_type", "interstitial"}, {"result", "failed"}, {"connection", 1}}), 1);
    EXPECT_EQ(CountOf(started, Params{{"ad_type", "rewarded"}, {"result", "failed"}, {"connection", 1}}), 1);
    // Reported although the display then failed, so "success" here marks an ad that was asked for,
    // not one that appeared.
    EXPECT_EQ(CountOf(started, Params{{"ad_type", "rewarded"}, {"placement", "OpenGate"}, {"result", "success"},
                                      {"connection", 1}}),
              1);
}

// Each format retries a failed load after 2, 4, 8 s; a successful load resets the next delay to 2 s.
TEST(AdsHelper, LoadFailuresBackOffAndASuccessResetsTheDelay) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(format == AdFormat::Interstitial ? "interstitial" : "rewarded");
        ServicesFixture f;
        // With no load latency, the gaps between requests come from the back-off alone. A fill
        // rate of 0 makes each load fail unless its outcome is set in advance.
        f.ads.behaviour.loadLatencyMin = f.ads.behaviour.loadLatencyMax = 0;
        f.ads.behaviour.fillRate = 0;
        AdsHelper* h = f.MakeHelper();
        const std::string unit = format == AdFormat::Interstitial ? h->interstitialAdUnitId : h->rewardedAdUnitId;
        std::vector<double> requests;  // game time of each load request
        // Runs frames until n load requests have been seen. The limit of 3600 frames turns a
        // missing request into a failed assertion instead of an endless loop. Times are sampled
        // once per frame, hence the 0.02 tolerance below.
        auto runUntilRequests = [&](size_t n) {
            for (int i = 0; i < 60 * 60 && requests.size() < n; ++i) {
                f.t.Frame();
                while (static_cast<size_t>(f.ads.loadRequests(format, unit)) > requests.size())
                    requests.push_back(f.t.engine().time());
            }
        };
        h->Init();
        runUntilRequests(4);
        ASSERT_EQ(requests.size(), 4u);
        // If the first request is at time 0, the next three come at about 2, 6 and 14.
        EXPECT_NEAR(requests[1] - requests[0], 2, 0.02);
        EXPECT_NEAR(requests[2] - requests[1], 4, 0.02);
        EXPECT_NEAR(requests[3] - requests[2], 8, 0.02);
        auto attempts = [&] { return format == AdFormat::Interstitial ? h->interstitialRetryAttempt : h->rewardedRetryAttempt; };
        EXPECT_EQ(attempts(), 4);  // the fourth load has failed as well

        // The fifth load succeeds; showing and closing that ad reloads, which fails after 2 s again.
        f.ads.SetNextLoadOutcome(true, unit);
        runUntilRequests(5);
        f.t.Frame();
        EXPECT_EQ(attempts(), 0);
        if (format == AdFormat::Interstitial) {
            // Takes the clock past the 40 s interstitial cooldown; without this the show would be
            // ignored. The rewarded branch needs no such step.
            f.clock->Set(f.clock->Now() + 100);
            h->ShowInterstitial("New zone");
        } else {
            ASSERT_TRUE(h->IsRewardedReady("Get potion"));
            h->ShowRewarded([](bool) {});
        }
        f.t.Seconds(0.5);
        f.ads.CloseAd();
        // The sixth request is the reload after closing, which fails because the fill rate is
        // still 0. The seventh is its retry, due after 2 s only if the success reset the counter.
        runUntilRequests(7);
        ASSERT_EQ(requests.size(), 7u);
        EXPECT_NEAR(requests[6] - requests[5], 2, 0.02);
        EXPECT_EQ(attempts(), 2);
    }
}

TEST(AdsHelper, ReportsCarryConnectionZeroWhenTheEchoServerFails) {
    for (const char* path : {"/missing", "/closed"}) {
        SCOPED_TRACE(path);
        ServicesFixture f(path);
        if (std::string(path) == "/closed") {
            // A port nobody listens on.
            int port = 0;
            {
                // The server lives only in this inner scope, so its port has been given up by the
                // time the address is stored.
                testing_support::LoopbackHttpServer gone;
                port = gone.port();
            }
            f.t.engine().system<Settings>().Set(AdsSettings::kEchoServer, "http://127.0.0.1:" + std::to_string(port) + "/");
        }
        AdsHelper* h = f.InitHelper();
        // The offer is still available without a connection; the check's outcome only goes into
        // the report.
        EXPECT_TRUE(h->IsRewardedReady("Get potion"));
        f.SettleChecks();
        const auto available = f.Named(AdReports::kAvailable);
        ASSERT_EQ(available.size(), 1u);
        EXPECT_EQ(std::get<int>(*available[0].parameters.Find("connection")), 0);
    }
}

TEST(AdsHelper, CheckInternetConnectionAnswersOncePerCheckWithTheOutcome) {
    ServicesFixture f;
    GameObject* go = f.t.Create("owner");
    struct Owner : Component {};
    Owner* owner = go->AddComponent<Owner>();
    struct Case {
        const char* path;
        int timeout;
        bool expected;
    };
    // The silent path fails by running out of time, so its timeout is 1 s to keep the wait short.
    const Case cases[] = {{"/ok", 5, true}, {"/missing", 5, false}, {"/silent", 1, false}};
    std::vector<std::pair<std::string, bool>> answers;
    for (const Case& c : cases) {
        // Copied into the callback, which runs after this loop iteration has ended. The three
        // checks are started before any is settled, so they are in flight together.
        const std::string path = c.path;
        owner->StartRoutine(AdsHelper::CheckInternetConnection(
            [&answers, path](bool ok) { answers.emplace_back(path, ok); }, c.timeout, f.server.Url(c.path)));
    }
    f.SettleChecks();
    ASSERT_EQ(answers.size(), 3u);
    for (const Case& c : cases) {
        int seen = 0;
        // Answers are matched by path because the checks may finish in a different order from the
        // one they were started in.
        for (auto& [p, ok] : answers)
            if (p == c.path) {
                ++seen;
                EXPECT_EQ(ok, c.expected) << c.path;
            }
        EXPECT_EQ(seen, 1) << c.path;
    }
}
