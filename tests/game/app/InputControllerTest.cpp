/*
 * Feeds pointer events to an InputController, steps the engine and compares the gestures it raises
 * with fixed counts. The pointer state is set in Input first and then a frame is stepped, because
 * the controller reacts during the frame and not at the call. Watch has to run before the first
 * press, since it connects the counters that the checks read. One fixture adds a canvas rectangle
 * that blocks presses, and another has no shared controller and tests how screen points are
 * projected through the main camera onto the plane y = 0.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/InputController.h"
#include "game/ui/UIForm.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// Counts every gesture the controller raises.
struct Gestures {
    int tap = 0, touch = 0, holdStart = 0, hold = 0, holdEnd = 0, swipe = 0;
    std::vector<bool> userDelay;
    Vector3 holdStartAt;
    // The tap handler is optional because a short press ends differently when nobody listens to
    // OnTap. The handlers capture this object's address, so it must not be moved or copied after
    // the call.
    void Count(InputController& c, bool withTap) {
        if (withTap) c.OnTap.Subscribe(this, [this] { ++tap; });
        c.OnTouch.Subscribe(this, [this] { ++touch; });
        c.OnHoldStart.Subscribe(this, [this](Vector3 p) {
            ++holdStart;
            holdStartAt = p;
        });
        c.OnHold.Subscribe(this, [this] { ++hold; });
        c.OnHoldEnd.Subscribe(this, [this] { ++holdEnd; });
        c.OnSwipe.Subscribe(this, [this] { ++swipe; });
        c.OnUserDelay.Subscribe(this, [this](bool b) { userDelay.push_back(b); });
    }
};

class Gesture : public ::testing::Test {
protected:
    // Frames of 0.03 s keep the 0.2 s hold threshold away from float rounding: a hold starts on
    // the seventh timed frame (0.21 s).
    static constexpr double kStep = 0.03;
    // Advances by a fixed step instead of real time, so the sums of 0.03 s in the tests hold on a
    // machine of any speed.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) t.engine().Step(kStep);
    }
    // The press already runs one frame, so it counts as the first timed one: Press followed by
    // Step(5) gives six frames, 0.18 s.
    void Press(Vector2 at = {500, 500}) {
        Input::PointerDown(at);
        Step();
    }
    // Steps once as well, so the tap or hold end has been raised by the time this returns.
    void Release(Vector2 at = {500, 500}) {
        Input::PointerUp(at);
        Step();
    }
    void Watch(bool withTap = true) { seen.Count(*input, withTap); }

    QuietLog quiet;
    TestEngine t;
    // Members are initialised in declaration order, so t has to stand above this line, whose
    // initialiser creates an object in that engine.
    InputController* input = t.Create("Input")->AddComponent<InputController>();
    Gestures seen;
};

TEST_F(Gesture, ShortPressIsATapAndALongOneAHold) {
    Watch();
    Press({300, 400});
    EXPECT_EQ(seen.touch, 1);
    Release({300, 400});
    EXPECT_EQ(seen.tap, 1);
    EXPECT_EQ(seen.holdStart, 0);
    EXPECT_FLOAT_EQ(input->HoldTime(), 0.f);

    Press({300, 400});  // timed frame 1
    Step(5);            // frames 2..6: 0.18 s
    EXPECT_FALSE(input->Hold());
    Step();             // frame 7: 0.21 s
    EXPECT_TRUE(input->Hold());
    EXPECT_EQ(seen.holdStart, 1);
    EXPECT_EQ(seen.holdStartAt, Vector3(300, 400, 0));
    // The frame that starts a hold raises OnHoldStart but not OnHold. OnHold begins one frame
    // later, so the three steps below give exactly 3.
    EXPECT_EQ(seen.hold, 0);
    Step(3);
    EXPECT_EQ(seen.hold, 3);
    Release({300, 400});
    EXPECT_EQ(seen.holdEnd, 1);
    EXPECT_EQ(seen.tap, 1);  // the end of a hold is no tap
    EXPECT_FALSE(input->Hold());
    EXPECT_FLOAT_EQ(input->HoldTime(), 0.f);
}

TEST_F(Gesture, ShortPressWithoutTapSubscriberCarriesItsTimeIntoTheNextPress) {
    Watch(/*withTap=*/false);
    Press();
    Step(4);  // 5 timed frames: 0.15 s
    Release();
    EXPECT_FALSE(input->Hold());
    EXPECT_NEAR(input->HoldTime(), 0.15f, 1e-5f);
    Step(10);  // the time stays while idle
    EXPECT_NEAR(input->HoldTime(), 0.15f, 1e-5f);
    // The 0.15 s carried over plus the first frame of this press make 0.18 s, still under the 0.2
    // s threshold.
    Press();   // 0.18 s
    EXPECT_EQ(seen.holdStart, 0);
    Step();    // 0.21 s: more than 0.05 s added by this press
    EXPECT_EQ(seen.holdStart, 1);
}

TEST_F(Gesture, WithATapSubscriberEveryPressStartsFromZero) {
    Watch();
    Press();
    Step(4);
    Release();
    EXPECT_EQ(seen.tap, 1);
    // Had the 0.15 s of the first press been kept, a hold would start on the second frame of this
    // one. Six frames without a hold show that the tap cleared the time.
    Press();
    Step(5);  // 6 timed frames: 0.18 s
    EXPECT_EQ(seen.holdStart, 0);
    Step();
    EXPECT_EQ(seen.holdStart, 1);
}

TEST_F(Gesture, SwipeNeedsAtLeastTheMinimumDistance) {
    Watch();
    input->swipeMinDistance = 10.f;
    struct Case {
        Vector2 end;
        int swipes;
    };
    // The distances from the press at (100, 100) are 10, 9, 10 (the root of 36 + 64) and 0.
    // Exactly 10 has to count, and the third case shows that the straight line is measured, since
    // neither axis alone reaches 10.
    const Case cases[] = {{{110, 100}, 1}, {{109, 100}, 0}, {{106, 108}, 1}, {{100, 100}, 0}};
    int expectedSwipes = 0, ends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        Press({100, 100});
        // The press frame and these seven make 0.24 s, so a hold is running before the pointer
        // moves.
        Step(7);
        ASSERT_TRUE(input->Hold());
        Input::MovePointer(c.end);
        Step();
        Release(c.end);
        expectedSwipes += c.swipes;
        // The hold end is raised in each case, with or without a swipe beside it.
        EXPECT_EQ(seen.holdEnd, ++ends);
        EXPECT_EQ(seen.swipe, expectedSwipes);
    }
}

TEST_F(Gesture, BlockingFormFreezesAHoldUntilInputIsBack) {
    Watch();
    auto* form = t.Create("Panel")->AddComponent<Kelvo::UI::UIForm>();
    form->BlockGameInput = true;
    Press();
    Step(7);
    ASSERT_TRUE(input->Hold());
    // Taken before the form opens, so that one OnHold raised while input is blocked would show up
    // as a difference.
    const int holds = seen.hold;
    form->Show();
    EXPECT_FALSE(input->Interactable());
    // The button goes up while the form blocks input. The controller must not notice: for these 31
    // frames the hold neither ends nor raises OnHold.
    Release();
    Step(30);
    EXPECT_EQ(seen.holdEnd, 0);
    EXPECT_EQ(seen.hold, holds);
    EXPECT_TRUE(input->Hold());
    form->Hide();
    EXPECT_TRUE(input->Interactable());
    Step();  // the button is seen up now
    EXPECT_EQ(seen.holdEnd, 1);
    EXPECT_FALSE(input->Hold());
}

TEST_F(Gesture, FrozenControllerCountsNothing) {
    Watch();
    // The 41 frames below last 1.23 s, more than twice this delay, so idle time that was still
    // counted would raise OnUserDelay.
    input->UserDelay = 0.5f;
    input->SetInteractable(false);
    Press();
    Step(40);
    EXPECT_EQ(seen.touch, 0);
    EXPECT_FLOAT_EQ(input->HoldTime(), 0.f);
    EXPECT_FLOAT_EQ(input->IdleTime(), 0.f);
    EXPECT_TRUE(seen.userDelay.empty());
}

TEST_F(Gesture, TimesAreUnscaled) {
    Watch();
    t.engine().SetTimeScale(0.f);
    Press();
    // With the press this makes seven frames, 0.21 s of unscaled time. In scaled time the sum
    // would stay 0 and no hold could start.
    Step(6);
    EXPECT_EQ(seen.holdStart, 1);
}

TEST_F(Gesture, UserDelayIsRaisedOnceAndAnsweredByTheNextGesture) {
    Watch();
    input->UserDelay = 1.f;
    Step(33);  // 0.99 s
    EXPECT_TRUE(seen.userDelay.empty());
    // 35 frames make 1.05 s. The 1 s limit is crossed on the 34th, and the other one is margin for
    // float rounding.
    Step(2);
    EXPECT_EQ(seen.userDelay, std::vector<bool>{true});
    Step(100);
    EXPECT_EQ(seen.userDelay, std::vector<bool>{true});
    Press();
    Release();  // the tap answers
    EXPECT_EQ(seen.userDelay, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input->UserDelayState());
    // A hold answers too, and idle time does not grow while holding.
    Step(40);
    // The 40 idle frames last 1.2 s, so the delay was raised a second time after the tap had
    // answered the first. That makes the third entry.
    EXPECT_EQ(seen.userDelay.size(), 3u);
    Press();
    Step(6);
    EXPECT_EQ(seen.userDelay, (std::vector<bool>{true, false, true, false}));
    // 1.8 s of holding is longer than the delay, so idle time that ran on during a hold would add
    // a fifth entry.
    Step(60);
    EXPECT_FLOAT_EQ(input->IdleTime(), 0.f);
    Release();
    EXPECT_EQ(seen.userDelay.size(), 4u);
}

TEST_F(Gesture, ZeroUserDelayNeverNotifies) {
    Watch();
    input->UserDelay = 0.f;
    Step(500);
    EXPECT_TRUE(seen.userDelay.empty());
    EXPECT_GT(input->IdleTime(), 10.f);
}

TEST_F(Gesture, FirstControllerIsTheInstanceAndStartsInteractable) {
    auto* second = t.Create("Input2")->AddComponent<InputController>();
    EXPECT_EQ(InputController::Instance(), input);
    EXPECT_NE(InputController::Instance(), second);
    EXPECT_TRUE(input->Interactable());
    EXPECT_FALSE(input->Hold());
}

// Restriction rectangles on an overlay canvas, where canvas units are screen pixels.
class Restricted : public Gesture {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        auto* canvasGo = t.Create("Canvas");
        canvasGo->AddComponent<engine::RectTransform>();
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        canvas->uiScaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        auto* bar = t.Create("Bar", canvasGo->transform());
        rect = bar->AddComponent<engine::RectTransform>();
        // 200 x 100 pixels in the lower-left corner.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({200, 100});
        // The null entry stands before the real one, so the check has to skip it and still reach
        // the bar.
        input->Restrictions = {nullptr, rect};
        Watch();
    }
    engine::RectTransform* rect = nullptr;
};

TEST_F(Restricted, ScreenCoordinatesOfAnInterfaceRectangle) {
    const engine::Rect r = InputController::GetScreenCoordinates(*rect);
    EXPECT_NEAR(r.x, 0.f, 1e-4f);
    EXPECT_NEAR(r.y, 0.f, 1e-4f);
    EXPECT_NEAR(r.width, 200.f, 1e-4f);
    EXPECT_NEAR(r.height, 100.f, 1e-4f);
    // True means that the point may be used: (50, 50) lies inside the 200 x 100 bar, (250, 50)
    // lies to the right of it, and an empty list forbids nothing.
    EXPECT_FALSE(input->CheckRestriction({50, 50, 0}));
    EXPECT_TRUE(input->CheckRestriction({250, 50, 0}));
    input->Restrictions.clear();
    EXPECT_TRUE(input->CheckRestriction({50, 50, 0}));
}

TEST_F(Restricted, PressInsideARestrictionIsIgnored) {
    Press({50, 50});
    Step(20);
    EXPECT_EQ(seen.touch, 0);
    EXPECT_EQ(seen.holdStart, 0);
    Release({50, 50});
    EXPECT_EQ(seen.tap, 0);
    Press({500, 50});
    EXPECT_EQ(seen.touch, 1);
}

TEST_F(Restricted, HoldTimingPausesWhileThePointerIsOverARestriction) {
    Press({300, 50});
    Step(2);  // 0.09 s
    Input::MovePointer({50, 50});
    // These 0.6 s would start a hold three times over if they counted. The time has to stand still
    // at 0.09 s instead of being reset.
    Step(20);
    EXPECT_EQ(seen.holdStart, 0);
    EXPECT_NEAR(input->HoldTime(), 0.09f, 1e-5f);
    // A release over the restriction is no tap.
    Release({50, 50});
    EXPECT_EQ(seen.tap, 0);
}

class GroundPlane : public ::testing::Test {
protected:
    engine::Camera* MakeCamera(Vector3 position, Vector3 euler) {
        auto* go = t.Create("Main Camera");
        // The functions under test take no camera argument, so the camera has to be found as the
        // main one, which this tag marks.
        go->tag = engine::Camera::kMainCameraTag;
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<engine::Camera>();
    }
    QuietLog quiet;
    TestEngine t;
};

TEST_F(GroundPlane, ScreenPointsMeetTheGroundUnderALookingDownCamera) {
    MakeCamera({2, 10, 3}, {90, 0, 0});
    const Vector3 centre = InputController::GetZeroPlaneInputPoint(
        {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 0});
    // A pitch of 90 degrees looks straight down, so the middle of the screen meets the ground
    // right below the camera: (2, 10, 3) gives (2, 0, 3).
    EXPECT_NEAR(centre.x, 2.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    EXPECT_NEAR(centre.z, 3.f, 1e-3f);
    auto [low, high] = InputController::GetZeroPlaneExtent();
    EXPECT_LT(low.x, 2.f);
    EXPECT_LT(low.z, 3.f);
    EXPECT_GT(high.x, 2.f);
    EXPECT_GT(high.z, 3.f);
    EXPECT_NEAR(low.y, 0.f, 1e-4f);
    EXPECT_NEAR((low.x + high.x) * 0.5f, 2.f, 1e-3f);
}

TEST_F(GroundPlane, RayThatMissesTheGroundLogsAndGivesZero) {
    MakeCamera({0, 10, 0}, {-90, 0, 0});  // looking up
    engine::LogCapture log;
    EXPECT_EQ(InputController::GetZeroPlaneInputPoint({100, 100, 0}), Vector3::zero());
    EXPECT_EQ(log.Count("this case"), 1);
    auto [low, high] = InputController::GetZeroPlaneExtent();
    EXPECT_EQ(low, Vector3::zero());
    EXPECT_EQ(high, Vector3::zero());
    // The extent is made of two screen points and both rays miss, so two more messages join the
    // first one.
    EXPECT_EQ(log.Count("this case"), 3);
}

TEST_F(GroundPlane, CameraRayFollowsThePointer) {
    MakeCamera({0, 10, 0}, {90, 0, 0});
    auto* input = t.Create("Input")->AddComponent<InputController>();
    Input::MovePointer({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
    // The frame lets the new pointer position take effect before the ray is read.
    t.Frame();
    const engine::Ray ray = input->GetCameraRay();
    EXPECT_NEAR(ray.direction.y, -1.f, 1e-4f);
}

}  // namespace
