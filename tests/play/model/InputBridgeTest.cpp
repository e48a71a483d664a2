/*
 * Checks how held keys and pointer drags become a joystick deflection, and how the same pointer
 * events reach the engine's own input. The bridge keeps key and drag state; Deflection computes a
 * direction from it and Apply writes that to the stick. The caller decides whether a press lies on
 * the interface, usually through OverInterface, and passes the answer to PointerDown. Engine-side
 * results are read after a frame has run, while Deflection and dragging answer at once.
 */
#include "model/InputBridge.h"

#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModel.h"

namespace {

using engine::Vector2;
using play::InputBridge;
using Key = InputBridge::Key;

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

class InputBridgeTest : public ::testing::Test {
protected:
    InputBridgeTest() {
        // The height matters to the pointer tests, which expect window y to be flipped against
        // 960.
        engine::Screen::SetResolution(540, 960);
        stick = t.Create("Joystick")->AddComponent<engine::Joystick>();
        input.SetDragRange(100.f);
    }
    testing_support::TestEngine t;
    engine::Joystick* stick;
    InputBridge input;
};

TEST_F(InputBridgeTest, KeysDeflectTheStickInsideTheUnitCircle) {
    // One over the square root of two: two perpendicular keys give (1, 1), scaled back to length 1
    // so a diagonal is no stronger than a single key.
    const float d = 0.70710678f;
    struct Case {
        std::vector<Key> held;
        Vector2 expected;
    };
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::Up}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::Left}, {-1, 0}},
        {{Key::Up, Key::Right}, {d, d}},
        {{Key::Down, Key::Left}, {-d, -d}},
        {{Key::Left, Key::Right}, {0, 0}},
        {{Key::Up, Key::Down, Key::Right}, {1, 0}},
    };
    for (const Case& c : cases) {
        // A fresh bridge for each case, so keys held in the previous one do not carry over.
        InputBridge keys;
        for (Key k : c.held) keys.SetKey(k, true);
        keys.Apply(stick);
        ExpectNear(stick->Direction(), c.expected, std::to_string(c.held.size()) + " keys");
    }
    InputBridge released;
    released.SetKey(Key::Up, true);
    released.SetKey(Key::Up, false);
    ExpectNear(released.Deflection(), {0, 0}, "let go");
}

TEST_F(InputBridgeTest, DragAwayFromTheInterfaceDeflectsTheStickAndOverridesKeys) {
    input.SetKey(Key::Left, true);
    input.PointerDown({200, 600}, /*overInterface=*/false);
    EXPECT_TRUE(input.dragging());
    ExpectNear(input.Deflection(), {0, 0}, "pressed, not moved");
    // Window y grows downward: dragging up the window pushes the stick forward.
    input.PointerMove({250, 550});
    // 50 pixels right and 50 up against the 100-pixel range give 0.5 on each axis.
    ExpectNear(input.Deflection(), {0.5f, 0.5f}, "half way");
    input.PointerMove({200, 300});
    ExpectNear(input.Deflection(), {0, 1}, "past the range it stays at full deflection");
    input.Apply(stick);
    EXPECT_NEAR(stick->Vertical(), 1.f, 1e-4f);
    // Left has been held since the start of the test; the drag only masked it, so ending the drag
    // brings (-1, 0) back.
    input.PointerUp({200, 300});
    EXPECT_FALSE(input.dragging());
    ExpectNear(input.Deflection(), {-1, 0}, "the keys again");

    input.PointerDown({200, 600}, /*overInterface=*/true);
    EXPECT_FALSE(input.dragging()) << "a press on the interface is a tap, not a grab";
    // Moving 100 pixels, a full range, would give (1, 0) if this press had grabbed the stick.
    input.PointerMove({300, 600});
    ExpectNear(input.Deflection(), {-1, 0}, "tap");
    input.PointerUp({300, 600});
}

TEST_F(InputBridgeTest, PointerReachesTheEngineInScreenPixelsAndReleaseLetsGo) {
    input.PointerDown({100, 900}, false);
    t.Frame();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 100.f);
    // Window y 900 on a 960-pixel screen becomes 960 - 900 = 60.
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 60.f) << "the screen's origin is at the bottom";
    input.PointerMove({120, 880});
    t.Frame();
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().y, 80.f);
    input.SetKey(Key::Up, true);
    input.Release();  // the window lost focus mid-drag
    t.Frame();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_FALSE(input.dragging());
    // Up was still held when Release ran, so a zero here shows that the keys are dropped along
    // with the drag.
    ExpectNear(input.Deflection(), {0, 0}, "released");
}

}  // namespace

namespace {

TEST_F(InputBridgeTest, AClickOnAButtonIsATapThatReachesItsListeners) {
    engine::GameObject* hud = t.Create("HUD");
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::Canvas>();
    auto* rt = t.Create("Ok", hud->transform())->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({200, 100});  // canvas units: 100 x 50 window pixels, centred
    rt->gameObject()->AddComponent<engine::Image>();
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Subscribe(&clicks, [&] { ++clicks; });
    t.Frame();

    // The button covers x 220 to 320 and y 455 to 505 in the window, so the second point lies 55
    // pixels below its lower edge.
    const Vector2 centre{270, 480}, beside{270, 560};
    EXPECT_TRUE(InputBridge::OverInterface(centre));
    EXPECT_FALSE(InputBridge::OverInterface(beside));
    input.PointerDown(centre, InputBridge::OverInterface(centre));
    EXPECT_FALSE(input.dragging());
    // A frame runs between press and release, so the engine meets them as two separate states of
    // the button.
    t.Frame();
    input.PointerUp(centre);
    t.Frame();
    EXPECT_EQ(clicks, 1);
    // A press beside it grabs the stick and clicks nothing.
    input.PointerDown(beside, InputBridge::OverInterface(beside));
    EXPECT_TRUE(input.dragging());
    t.Frame();
    input.PointerUp(beside);
    t.Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
