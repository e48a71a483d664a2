/*
 * Plays a simulated rewarded ad and checks what the overlay reads from the ads service along the
 * way. The fixture leaves one ad loaded and counts reward events, so a test can begin at
 * ShowRewardedAd. Time then moves only through the test engine, and Read gets the service together
 * with that engine's unscaled time.
 */
#include "model/AdOverlay.h"

#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"

namespace {

using engine::AdsMediationService;
using play::AdOverlay;

constexpr const char* kUnit = "rewarded-unit";

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() : ads(t.engine().system<AdsMediationService>()) {
        ads.behaviour.rewardedDisplayTime = 10;
        ads.behaviour.displayDelay = 0.2;
        ads.SetSdkKey("test");
        ads.InitializeSdk();
        t.Seconds(ads.behaviour.initDelay + 0.1);
        ads.SetNextLoadOutcome(true, kUnit);
        ads.LoadRewardedAd(kUnit);
        t.Seconds(ads.behaviour.loadLatencyMax + 0.1);
        ads.OnRewardedAdReceivedRewardEvent.Subscribe(this, [this](const std::string&, const engine::AdReward&) { ++rewards; });
    }
    double now() { return t.engine().unscaledTime(); }

    // Must stay declared before ads: members initialise in declaration order, and the constructor
    // takes ads from this engine.
    testing_support::TestEngine t;
    AdsMediationService& ads;
    int rewards = 0;
};

TEST_F(AdOverlayTest, ShowsTheAdWithItsCountdownAndTheRewardWhenItPlaysToTheEnd) {
    EXPECT_FALSE(AdOverlay::Read(&ads, now()));
    EXPECT_FALSE(AdOverlay::Read(nullptr, now()));
    ASSERT_TRUE(ads.IsRewardedAdReady(kUnit));
    ads.ShowRewardedAd(kUnit, "Get potion");
    t.Seconds(1.0);
    auto shown = AdOverlay::Read(&ads, now());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->rewarded);
    EXPECT_TRUE(shown->displayed);
    EXPECT_EQ(shown->placement, "Get potion");
    // The 0.2 s display delay counts into the time left: 10.2 - 1.0 = 9.2, which Countdown rounds
    // up to 10.
    EXPECT_NEAR(shown->secondsLeft, 10.2 - 1.0, 0.05);
    EXPECT_FALSE(shown->rewardGranted);
    EXPECT_EQ(AdOverlay::Title(*shown), "Rewarded advertisement - Get potion");
    EXPECT_EQ(AdOverlay::Countdown(*shown), "10 s left - close now and there is no reward");

    // Now 9.9 s have passed and 0.3 s remain, so the countdown reads 1 and the reward is granted
    // while the ad is still up.
    t.Seconds(8.9);
    shown = AdOverlay::Read(&ads, now());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->rewardGranted);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdOverlay::Countdown(*shown), "1 s left - reward granted");
    t.Seconds(0.5);
    EXPECT_FALSE(AdOverlay::Read(&ads, now())) << "it ends by itself";
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdOverlayTest, ClosingEarlyEndsTheAdWithoutReward) {
    ads.ShowRewardedAd(kUnit, "ChestX3");
    t.Seconds(2.0);
    ASSERT_TRUE(AdOverlay::Close(&ads));
    const auto closing = AdOverlay::Read(&ads, now());
    ASSERT_TRUE(closing);
    EXPECT_TRUE(closing->closing);
    // Close only starts the closing; the ad stays readable until a frame has run.
    t.Frame();
    EXPECT_FALSE(AdOverlay::Read(&ads, now()));
    t.Seconds(10.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdOverlay::Close(&ads)) << "nothing left to close";
}

}  // namespace
