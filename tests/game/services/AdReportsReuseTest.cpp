// The ad reports as the helper sends them with its kept slots and kept parameter list: the same
// reports as lists made fresh, over many reports with long, short, empty and Chinese placements;
// and, once warm, repeated reports answered offline take nothing from the heap (bench's counter,
// the one file of this program that includes it; not taken under a sanitizer's allocator).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/WebRequestSystem.h"
#include "game/services/AdReports.h"
#include "game/services/AdsHelper.h"

#include "common/HeapCount.h"

using engine::EventParameters;
using engine::EventRecord;

namespace {
using testing_support::HeapAllocations;

// The helper on an offline engine: every connectivity check is answered "no connection" in the
// frame after it was sent, as the runner answers them.
struct OfflineAds {
    testing_support::QuietLog quiet;
    testing_support::TestEngine t;
    engine::WebRequestSystem& web = t.engine().system<engine::WebRequestSystem>();
    engine::AdsMediationService& ads = t.engine().system<engine::AdsMediationService>();
    engine::AnalyticsService& analytics = t.engine().system<engine::AnalyticsService>();
    AdsHelper* helper = nullptr;

    OfflineAds() {
        t.engine().SetClock(std::make_unique<engine::SteppedClock>(1.7e9));
        web.offline = true;
        ads.behaviour.fillRate = 1.0;
        helper = t.Create("AdsHelper")->AddComponent<AdsHelper>();
        helper->Init();
        Frames(180);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            web.DeliverWaiting(true, 0, "offline: the request was not sent");
            t.Frame();
        }
    }
    // The last report sent or waiting.
    const EventRecord* Last() const {
        if (!analytics.pending().empty()) return &analytics.pending().back();
        return analytics.sent().empty() ? nullptr : &analytics.sent().back();
    }
};

EventParameters Fresh(const std::string& placement, bool ready) {
    return {{"ad_type", "rewarded"}, {"placement", placement}, {"result", ready}, {"connection", 0}};
}
}  // namespace

TEST(AdReportsReuse, ReportsFromKeptSlotsEqualFreshLists) {
    OfflineAds f;
    const std::vector<std::string> places = {"Get potion", "OpenPlaceHolder", "New farm location",
                                              "一个很长很长的中文广告位置名字，超过短字符串的长度", "",
                                              "满血", std::string(90, 'p')};
    for (int round = 0; round < 40; ++round) {
        const std::string& place = places[static_cast<size_t>(round * 3) % places.size()];
        const bool ready = f.helper->IsRewardedReady(place);
        const uint64_t before = f.analytics.sentTotal() + f.analytics.pending().size();
        f.Frames(2);
        ASSERT_EQ(f.analytics.sentTotal() + f.analytics.pending().size(), before + 1) << round;
        const EventRecord* r = f.Last();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, AdReports::kAvailable);
        EXPECT_EQ(r->parameters, Fresh(place, ready)) << round;
        EXPECT_EQ(r->ToJsonLine(), (EventRecord{r->time, AdReports::kAvailable, std::nullopt, Fresh(place, ready)}.ToJsonLine()));
    }
    // Two checks in flight at once keep apart: an interstitial's start and watch reports.
    f.helper->RewardedPlacement = "ChestX3 的位置";
    f.helper->OnInterstitialDisplayedEvent("unit");
    f.Frames(2);
    const auto pending = f.analytics.pending();
    ASSERT_GE(pending.size(), 2u);
    const EventRecord& started = pending[pending.size() - 2];
    const EventRecord& watched = pending[pending.size() - 1];
    EXPECT_EQ(started.name, AdReports::kStarted);
    EXPECT_EQ(started.parameters, (EventParameters{{"ad_type", "interstitial"}, {"placement", "after_level"},
                                                   {"result", "start"}, {"connection", 0}}));
    EXPECT_EQ(watched.name, AdReports::kWatch);
    EXPECT_EQ(watched.parameters, (EventParameters{{"ad_type", "interstitial"}, {"placement", "ChestX3 的位置"},
                                                   {"result", "watched"}, {"connection", 0}}));
}

TEST(AdReportsReuse, RepeatedReportsAnsweredOfflineTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    OfflineAds f;
    // Sent every second, as the periodic flush and the stage reports send them in play. The
    // placements fit a kept string's room (a longer text grows the string it lands in once).
    f.analytics.flushInterval = 1.0;
    const std::string places[] = {"Get potion", "OpenGate", "满血"};
    auto ask = [&](int i) {
        f.helper->IsRewardedReady(places[i % 3]);
        f.Frames(2);
    };
    for (int i = 0; i < 6; ++i) ask(i);
    const long long before = HeapAllocations();
    for (int i = 0; i < 60; ++i) ask(i);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_EQ(f.analytics.sentTotal() + f.analytics.pending().size(), 66u);
}

// The service's start-up as the game meets it: the helper initialises it as the game starts, and
// the frames in which the initialisation completes (the helper subscribing to the ad events, the
// first loads, the banner) and the first loads end, filled or failed (a failed one schedules its
// retry), take nothing from the heap. The retries and loads still happen as they did.
TEST(AdReportsReuse, TheServiceStartingUpInPlayTakesNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    for (const double fillRate : {1.0, 0.0}) {
        SCOPED_TRACE(fillRate);
        testing_support::QuietLog quiet;
        testing_support::TestEngine t;
        t.engine().SetClock(std::make_unique<engine::SteppedClock>(1.7e9));
        auto& ads = t.engine().system<engine::AdsMediationService>();
        ads.behaviour.fillRate = fillRate;
        AdsHelper* helper = t.Create("AdsHelper")->AddComponent<AdsHelper>();
        helper->Init();
        t.Frame();
        t.Frame();
        ASSERT_FALSE(ads.IsInitialized());
        const long long before = HeapAllocations();
        t.Seconds(ads.behaviour.initDelay + ads.behaviour.loadLatencyMax + 0.1);
        EXPECT_EQ(HeapAllocations() - before, 0);
        EXPECT_TRUE(helper->Inited());
        EXPECT_EQ(ads.loadRequests(engine::AdFormat::Interstitial, helper->interstitialAdUnitId), 1);
        EXPECT_EQ(ads.loadRequests(engine::AdFormat::Rewarded, helper->rewardedAdUnitId), 1);
        ASSERT_NE(ads.banner(helper->bannerAdUnitId), nullptr);
        EXPECT_EQ(ads.banner(helper->bannerAdUnitId)->background, engine::Color(0, 1, 0, 1));
        EXPECT_EQ(ads.IsInterstitialReady(helper->interstitialAdUnitId), fillRate > 0.5);
        EXPECT_EQ(helper->interstitialRetryAttempt, fillRate > 0.5 ? 0 : 1);
        EXPECT_EQ(helper->rewardedRetryAttempt, fillRate > 0.5 ? 0 : 1);
        // A failed load is tried again after its back-off.
        t.Seconds(2.0 + ads.behaviour.loadLatencyMax + 0.1);
        const int expected = fillRate > 0.5 ? 1 : 2;
        EXPECT_EQ(ads.loadRequests(engine::AdFormat::Interstitial, helper->interstitialAdUnitId), expected);
        EXPECT_EQ(ads.loadRequests(engine::AdFormat::Rewarded, helper->rewardedAdUnitId), expected);
    }
}
