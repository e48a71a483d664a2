/*
 * Covers the two places where the facades touch GameC: a stage start writes the current wall-clock
 * time into its StartTime, and an interstitial report reads its LevelCount. Both tests reach the
 * controller through GameC::Instance(), so it has to exist before the facade is called.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/app/GameC.h"
#include "game/services/AdReports.h"
#include "game/services/AnalyticsHelper.h"

using namespace engine;
using services_test::ServicesFixture;

// The controller is registered as the instance but disabled, so its start-up sequence never runs:
// these tests need only its fields.
TEST(AppControllerLink, StageStartRestartsTheControllersClock) {
    ServicesFixture f;
    GameObject* go = f.t.Create("GameC");
    GameC* c = go->AddComponent<GameC>();
    c->SetEnabled(false);
    ASSERT_EQ(GameC::Instance(), c);
    c->StartTime = 0;
    f.clock->Set(services_test::kStart + 123);
    AnalyticsHelper::StageAnalyticsStart(1, "");
    EXPECT_EQ(c->StartTime, services_test::kStart + 123);
}

TEST(AppControllerLink, InterstitialReportCarriesTheControllersLevelCount) {
    ServicesFixture f;
    GameObject* go = f.t.Create("GameC");
    GameC* c = go->AddComponent<GameC>();
    c->SetEnabled(false);
    c->LevelCount = 4;
    // With false both first loads fail, so the interstitial has no ad to show, yet exactly one
    // kAvailable report is still expected.
    AdsHelper* h = f.InitHelper(false);
    f.clock->Set(f.initTime + 40);
    h->ShowInterstitial("New zone");
    f.SettleChecks();
    const auto available = f.Named(AdReports::kAvailable);
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(std::get<int>(*available[0].parameters.Find("level_count")), 4);
}
