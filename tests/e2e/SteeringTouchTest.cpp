// Steering is a touch: while the autoplay bot walks, a finger holds the screen where the joystick's
// touch starts, so the idle watcher sees a player who touches the screen; a player who really
// stands still for 40 s still gets its interstitial. The finger's presses never land on the
// interface.
#include <gtest/gtest.h>

#include <string>

#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/ui/UISystem.h"
#include "game/app/GameC.h"
#include "game/world/GameScene.h"
#include "game/world/StartWaitAds.h"

using e2e::E2eFiles;
using e2e::GameSession;

namespace {

// The tutorial done and advertisements allowed: the bot farms, brews, transforms and fights.
std::string PlayingRecord() {
    return R"({"Game":{"Level":{"Value":1},"TutorialStep":{"Value":14},"Tutor":{"Value":false},)"
           R"("FirstStart":{"Value":false},"MakeBottels":{"Value":3},"CanShowAds":{"Value":true}}})";
}

StartWaitAds* IdleWatcher() {
    GameScene* scene = GameSession::Scene();
    return scene ? scene->gameObject()->GetComponentInChildren<StartWaitAds>() : nullptr;
}

// Interstitials asked for past the facade's cooldown, by placement.
int InterstitialReports(engine::Engine& e, const std::string& placement) {
    int n = 0;
    for (const engine::EventRecord& r : e.system<engine::AnalyticsService>().sent()) {
        if (r.name != "video_ads_available") continue;
        const engine::EventValue* type = r.parameters.Find("ad_type");
        const engine::EventValue* place = r.parameters.Find("placement");
        if (type && place && std::get<std::string>(*type) == "interstitial" && std::get<std::string>(*place) == placement) ++n;
    }
    return n;
}

TEST(SteeringTouch, AWalkingPlayerHoldsTheScreenAndOneStandingStillGetsTheIdleInterstitial) {
    E2eFiles files("steering");
    files.Store(PlayingRecord());
    GameSession s(files.prefs());
    ASSERT_TRUE(s.PlayUntil([] { return IdleWatcher() != nullptr; }, 10));
    StartWaitAds* watcher = IdleWatcher();
    engine::Joystick* stick = GameC::Instance()->Joystick.get();
    auto& ui = s.engine().system<engine::UISystem>();

    int steering = 0, pressed = 0, presses = 0;
    ASSERT_FALSE(s.PlayUntil(
        [&] {
            if (engine::Input::GetMouseButtonDown(0)) {
                ++presses;
                const engine::Vector3 p = engine::Input::mousePosition();
                EXPECT_EQ(ui.Raycast({p.x, p.y}), nullptr) << "a steering press landed on the interface";
                EXPECT_EQ(ui.pressTarget(), nullptr);
            }
            if (stick->Direction().sqrMagnitude() > 0.f) {
                ++steering;
                if (engine::Input::GetMouseButton(0)) {
                    ++pressed;
                    EXPECT_EQ(watcher->stopTime, 0.f) << "the idle watcher sees the finger";
                }
            }
            return false;
        },
        300));
    EXPECT_GT(steering, 60 * 150) << "the bot walked most of the time";
    EXPECT_GT(presses, 20) << "it lifted and pressed again as it stopped and went";
    EXPECT_EQ(pressed, steering) << "every frame of steering held the finger";
    EXPECT_EQ(InterstitialReports(s.engine(), "StopOnPlace"), 0) << "a walking player is never idle";

    // Hands off: after 40 s without a touch the watcher asks for its interstitial.
    s.pilot().Release();
    s.Idle(39.0);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_GE(watcher->stopTime, 38.f);
    // The report follows the facade's connectivity check, and the advertisement pauses the game.
    for (int i = 0; i < 60 && InterstitialReports(s.engine(), "StopOnPlace") == 0; ++i) s.Idle(0.5);
    EXPECT_EQ(InterstitialReports(s.engine(), "StopOnPlace"), 1) << "a player standing still for 40 s";
}

}  // namespace
