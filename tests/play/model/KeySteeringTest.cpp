// The window's keys steer as a thumb on a phone: in the real game booted as the window boots it,
// holding a key presses the pointer where the joystick's touch starts (off the interface), drags it
// with the deflection while the character walks, and lifts it when the key goes up; the idle
// watcher sees the touch while the player walks and counts again once the player stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "common/TestEngine.h"
#include "content/SteeringTouch.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UISystem.h"
#include "game/app/GameC.h"
#include "game/player/Player.h"
#include "game/save/SaveLoadSystem.h"
#include "game/world/GameScene.h"
#include "game/world/StartWaitAds.h"
#include "model/InputBridge.h"
#include "model/PlayBoot.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using play::InputBridge;

constexpr double kFrame = 1.0 / 60.0;

class KeySteering : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::PreferenceStore store(prefs);
        // The tutorial done, advertisements allowed: nothing leads the player, the watcher counts.
        store.SetString(SaveLoadSystem::DataKey,
                        R"({"Game":{"Level":{"Value":1},"TutorialStep":{"Value":14},"Tutor":{"Value":false},)"
                        R"("FirstStart":{"Value":false},"MakeBottels":{"Value":3},"CanShowAds":{"Value":true}}})");
        store.Save();
        eng = play::PlayBoot::Start(prefs, 1, /*realClock=*/false);
        for (int i = 0; i < 600 && !(Watcher() && GameC::Instance()->GameScene->Player); ++i) Frame();
        for (int i = 0; i < 120; ++i) Frame();
    }
    void TearDown() override {
        eng.reset();
        fs::remove_all(dir);
    }
    void Frame() {
        input.Apply(GameC::Instance() ? GameC::Instance()->Joystick.get() : nullptr);
        eng->Step(kFrame);
    }
    static StartWaitAds* Watcher() {
        GameC* app = GameC::Instance();
        GameScene* scene = app ? app->GameScene.get() : nullptr;
        return scene ? scene->gameObject()->GetComponentInChildren<StartWaitAds>() : nullptr;
    }
    static Vector3 PlayerAt() { return GameC::Instance()->GameScene->Player->transform()->position(); }

    testing_support::QuietLog quiet;
    fs::path dir = fs::temp_directory_path() / ("beastbrew-play-keys-" + std::to_string(::getpid()));
    std::string prefs = (dir / "prefs.json").string();
    std::unique_ptr<engine::Engine> eng;
    InputBridge input;
};

TEST_F(KeySteering, AHeldKeyHoldsTheScreenWhileThePlayerWalksAndLetsGoWithTheKey) {
    StartWaitAds* watcher = Watcher();
    ASSERT_NE(watcher, nullptr) << "the level is up";
    ASSERT_TRUE(GameC::Instance()->GameScene->Player);
    input.SetDragRange(120.f);
    const std::optional<Vector2> start = SteeringTouch::StartPoint();
    ASSERT_TRUE(start) << "the joystick's touch has a free spot";
    auto& ui = eng->system<engine::UISystem>();
    const Vector3 from = PlayerAt();

    input.SetKey(InputBridge::Key::Up, true);
    Frame();
    ASSERT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the key pressed the pointer";
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, start->x);
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, start->y) << "where the joystick's touch starts";
    EXPECT_EQ(ui.pressTarget(), nullptr) << "the interface took no press";
    for (int i = 0; i < 120; ++i) {
        Frame();
        ASSERT_TRUE(engine::Input::GetMouseButton(0));
        EXPECT_EQ(watcher->stopTime, 0.f) << "the idle watcher sees the touch";
    }
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, start->y + 120.f) << "dragged forward by the full range";
    EXPECT_GT(PlayerAt().z - from.z, 1.f) << "the player walked forward";

    // A mouse passing over the window moves nothing while the key holds the pointer.
    input.PointerMove({10.f, 10.f});
    Frame();
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, start->y + 120.f);

    input.SetKey(InputBridge::Key::Up, false);
    Frame();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0)) << "the finger lifts with the key";
    Frame();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(GameC::Instance()->Joystick->Direction().sqrMagnitude(), 0.f);
    // Standing still, the watcher counts toward its interstitial again.
    for (int i = 0; i < 60 * 41; ++i) Frame();
    EXPECT_GE(watcher->stopTime, 40.f);
}

}  // namespace
