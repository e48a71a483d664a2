// Repeated reports and offline web requests take nothing from the heap once their kept storage
// has grown to fit: every allocation of the program is counted around them (bench's counter, so
// this is the one file of the program that includes it). Sanitizer builds replace the allocator
// themselves: there the counts are not taken.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSystem.h"

#include "common/HeapCount.h"
#include "common/TempDir.h"

using namespace engine;
using testing_support::HeapAllocations;
using testing_support::TestEngine;

TEST(SteadyAllocation, TheCounterSeesTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    const long long before = HeapAllocations();
    auto text = std::make_unique<std::string>(100, 'x');
    EXPECT_EQ(HeapAllocations() - before, 2);  // the string object and its characters
}

TEST(SteadyAllocation, RepeatedReportsAndFlushesTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    TestEngine t;
    auto& a = t.engine().system<AnalyticsService>();
    const std::string names[] = {"video_ads_available", "stage_finish", "video_ads_watch"};
    const EventParameters lists[] = {
        {{"ad_type", "interstitial"}, {"placement", "New farm location"}, {"result", "success"}, {"connection", 0},
         {"level", 3}, {"level_count", 12}},
        {{"stage_number", 2}, {"stage_name", ""}, {"stage_count", 1}, {"result", "win"}, {"time", 42}},
        {{"ad_type", "rewarded"}, {"placement", "获取药水"}, {"result", true}, {"connection", 1}},
    };
    auto report = [&](size_t i) {
        a.ReportEvent(names[i % 3], lists[i % 3]);
        if (i % 4 == 3) a.SendBufferNow();
    };
    // Once round the sent list (dropping its older half) so every kept record has held each shape.
    size_t i = 0;
    for (; i < 4 * a.kept(); ++i) report(i);
    const long long before = HeapAllocations();
    for (; i < 8 * a.kept(); ++i) report(i);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_EQ(a.sentTotal(), 8 * a.kept());
}

TEST(SteadyAllocation, OfflineRequestsAnsweredInPlaceTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    TestEngine t;
    auto& web = t.engine().system<WebRequestSystem>();
    web.offline = true;
    const std::string url = "https://echo.example.test/a/path/long/enough/to/need/the/heap";
    auto check = [&](int n) {
        std::optional<WebRequest> first, second;
        first.emplace(url, "HEAD");
        second.emplace(url, "HEAD");
        first->SendWebRequest();
        second->SendWebRequest();
        EXPECT_EQ(web.DeliverWaiting(true, 0, n % 2 ? "offline: the request was not sent" : "off"), 2u);
        t.Frame();
        EXPECT_TRUE(first->isDone() && second->isDone());
        EXPECT_EQ(first->error(), n % 2 ? "offline: the request was not sent" : "off");
    };
    for (int n = 0; n < 4; ++n) check(n);
    const long long before = HeapAllocations();
    long long inChecks = 0;
    for (int n = 0; n < 200; ++n) {
        const long long b = HeapAllocations();
        std::optional<WebRequest> r;
        r.emplace(url, "HEAD");
        r->SendWebRequest();
        web.DeliverWaiting(true, 0, "offline: the request was not sent");
        t.Frame();
        EXPECT_TRUE(r->isDone());
        inChecks += HeapAllocations() - b;
    }
    EXPECT_EQ(inChecks, 0);
    EXPECT_EQ(HeapAllocations() - before, 0);
}

// Loading, showing (with a click, a reward and an early close among them) and failing to show
// ads of units the service has seen: the scheduled steps are plain values and the ad on screen is
// kept storage, so the cycles allocate nothing. The events heard stay those of each cycle.
TEST(SteadyAllocation, AdCyclesOfKnownUnitsTakeNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    testing_support::QuietLog quiet;
    TestEngine t;
    auto& ads = t.engine().system<AdsMediationService>();
    ads.behaviour.fillRate = 0.5;
    ads.SetSdkKey("key");
    ads.InitializeSdk();
    t.Seconds(ads.behaviour.initDelay + 0.1);
    const std::string interstitial = "0123456789abcdef", rewarded = "fedcba9876543210";
    int loaded = 0, failed = 0, displayed = 0, hidden = 0, rewards = 0, clicks = 0, displayFailures = 0;
    struct Counter {};
    Counter key;
    ads.OnInterstitialLoadedEvent.Subscribe(&key, [&](const std::string&) { ++loaded; });
    ads.OnRewardedAdLoadedEvent.Subscribe(&key, [&](const std::string&) { ++loaded; });
    ads.OnInterstitialLoadFailedEvent.Subscribe(&key, [&](const std::string&, int) { ++failed; });
    ads.OnRewardedAdLoadFailedEvent.Subscribe(&key, [&](const std::string&, int) { ++failed; });
    ads.OnInterstitialDisplayedEvent.Subscribe(&key, [&](const std::string&) { ++displayed; });
    ads.OnRewardedAdDisplayedEvent.Subscribe(&key, [&](const std::string&) { ++displayed; });
    ads.OnInterstitialHiddenEvent.Subscribe(&key, [&](const std::string&) { ++hidden; });
    ads.OnRewardedAdHiddenEvent.Subscribe(&key, [&](const std::string& unit) {
        ++hidden;
        EXPECT_EQ(unit, rewarded);
    });
    ads.OnRewardedAdReceivedRewardEvent.Subscribe(&key, [&](const std::string&, const AdReward&) { ++rewards; });
    ads.OnRewardedAdClickedEvent.Subscribe(&key, [&](const std::string&) { ++clicks; });
    ads.OnInterstitialAdFailedToDisplayEvent.Subscribe(&key, [&](const std::string&, int) { ++displayFailures; });
    auto cycle = [&](int n) {
        const std::string& unit = n % 2 ? rewarded : interstitial;
        const bool isRewarded = n % 2 == 1;
        for (int tries = 0; tries < 50 && !(isRewarded ? ads.IsRewardedAdReady(unit) : ads.IsInterstitialReady(unit)); ++tries) {
            if (isRewarded) ads.LoadRewardedAd(unit);
            else ads.LoadInterstitial(unit);
            t.Seconds(ads.behaviour.loadLatencyMax + 0.05);
        }
        if (isRewarded) {
            ads.ShowRewardedAd(unit);
            t.Seconds(1);
            if (n % 3 == 0) ads.ClickAd();
            if (n % 5 == 0) ads.CloseAd();
            t.Seconds(ads.behaviour.rewardedDisplayTime + 0.5);
        } else {
            if (n % 4 == 0) ads.FailNextDisplay();
            ads.ShowInterstitial(unit);
            ads.ShowInterstitial(unit);  // another ad on screen, or none ready: fails to display
            t.Seconds(ads.behaviour.interstitialDisplayTime + 0.5);
        }
        EXPECT_EQ(ads.currentAd(), nullptr);
    };
    for (int n = 0; n < 4; ++n) cycle(n);
    const long long before = HeapAllocations();
    const int hiddenBefore = hidden;
    for (int n = 4; n < 64; ++n) cycle(n);
    EXPECT_EQ(HeapAllocations() - before, 0);
    EXPECT_GT(hidden - hiddenBefore, 40);
    EXPECT_GT(rewards, 0);
    EXPECT_GT(clicks, 0);
    EXPECT_GT(displayFailures, 0);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(displayed, hidden);
}

namespace {
// A listener of the ad events through its member functions, as the game's helper listens.
struct AdListener {
    int heard = 0;
    void Unit(const std::string&) { ++heard; }
    void UnitCode(const std::string&, int) { ++heard; }
    void Reward(const std::string&, const AdReward&) { ++heard; }
};
}  // namespace

// The first use of units and a banner prepared ahead takes nothing from the heap, nor does
// subscribing the first listeners to the service's events.
TEST(SteadyAllocation, FirstUseOfPreparedUnitsTakesNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    testing_support::QuietLog quiet;
    TestEngine t;
    auto& ads = t.engine().system<AdsMediationService>();
    ads.behaviour.fillRate = 1.0;
    const std::string interstitial = "0123456789abcdef-interstitial", rewarded = "0123456789abcdef-rewarded",
                      banner = "0123456789abcdef-banner";
    ads.PrepareUnit(AdFormat::Interstitial, interstitial);
    ads.PrepareUnit(AdFormat::Rewarded, rewarded);
    ads.PrepareBanner(banner);
    ads.SetSdkKey("key");
    ads.InitializeSdk();
    t.Seconds(ads.behaviour.initDelay + 0.1);
    AdListener listener;
    const long long before = HeapAllocations();
    ads.OnInterstitialLoadedEvent.Subscribe(&listener, &AdListener::Unit);
    ads.OnInterstitialLoadFailedEvent.Subscribe(&listener, &AdListener::UnitCode);
    ads.OnRewardedAdLoadedEvent.Subscribe(&listener, &AdListener::Unit);
    ads.OnRewardedAdLoadFailedEvent.Subscribe(&listener, &AdListener::UnitCode);
    ads.OnRewardedAdReceivedRewardEvent.Subscribe(&listener, &AdListener::Reward);
    ads.LoadInterstitial(interstitial);
    ads.LoadRewardedAd(rewarded);
    ads.CreateBanner(banner, BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(banner, Color(0, 1, 0, 1));
    EXPECT_EQ(HeapAllocations() - before, 0);
    t.Seconds(ads.behaviour.loadLatencyMax + 0.1);
    EXPECT_EQ(listener.heard, 2);
    // The first ad shown copies its unit's name into the ad on screen, made with room for it.
    const long long beforeShow = HeapAllocations();
    ads.ShowRewardedAd(rewarded);
    EXPECT_EQ(HeapAllocations() - beforeShow, 0);
    ASSERT_NE(ads.currentAd(), nullptr);
    EXPECT_EQ(ads.currentAd()->unit, rewarded);
    t.Seconds(ads.behaviour.rewardedDisplayTime + 1);
    EXPECT_EQ(listener.heard, 3);  // the reward
    EXPECT_EQ(ads.UnitNumber(interstitial), 1u);
    ASSERT_NE(ads.banner(banner), nullptr);
    EXPECT_EQ(ads.banner(banner)->unit, banner);
}

// The first save handed to the background writer, in play, takes nothing from the heap once the
// store prepared its writer: the thread, its names and its folder's path are made beforehand.
// The text's own buffer is warmed by a plain save of the same length first.
TEST(SteadyAllocation, APreparedStoresFirstBackgroundSaveTakesNothingFromTheHeap) {
    if (!BEASTBREW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    TempDir dir;
    const std::string path = dir / "a folder with a long enough name/preferences.json";
    PreferenceStore store(path);
    store.SetString("Data", std::string(200, 'a'));
    ASSERT_TRUE(store.Save());
    store.PrepareBackgroundWrites();
    store.SetString("Data", std::string(200, 'b'));
    const long long before = HeapAllocations();
    EXPECT_TRUE(store.SaveInBackground());
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(HeapAllocations() - before, 0);
    ASSERT_NE(store.backgroundWriter(), nullptr);
    EXPECT_EQ(store.backgroundWriter()->written(), 1u);
    PreferenceStore reread(path);
    EXPECT_EQ(reread.GetString("Data", ""), std::string(200, 'b'));
}
