/*
 * Checks how pointer input written between frames turns into the per-frame state that game code
 * reads, and how a Joystick turns it into a deflection. Tests write with calls such as PointerDown
 * or MovePointer, then run Frame, which makes the writes visible. A probe component notes the
 * button flags in each Update, so a whole run can be compared as a list of strings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/Devices.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
// What game code sees of the pointer in each Update, as "D" (down), "U" (up), "H" (held) flags.
struct PointerProbe : Component {
    std::vector<std::string> seen;
    // Runs after the flags were noted, so a write made here cannot alter the entry of the same
    // frame.
    std::function<void()> inUpdate;
    void Update() override {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButtonUp(0)) s += "U";
        if (Input::GetMouseButton(0)) s += "H";
        seen.push_back(s);
        if (inUpdate) inUpdate();
    }
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override { probe = t.Create("probe")->AddComponent<PointerProbe>(); }
    TestEngine t;
    PointerProbe* probe = nullptr;
};
}  // namespace

TEST_F(InputFixture, EdgesLastOneFrameAndHeldLastsWhilePressed) {
    t.Frame();
    Input::PointerDown({10, 20});
    t.Frame(3);
    Input::PointerUp();
    t.Frame(2);
    // One entry per frame: the press shows D and H together, and the release frame shows U without
    // H.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"", "DH", "H", "H", "U", ""}));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputFixture, TapBetweenFramesShowsDownAndUpInOneFrame) {
    Input::Tap({300, 400});
    t.Frame();
    // There is no H, because the pointer is already up again when the frame sees both edges.
    EXPECT_EQ(probe->seen.back(), "DU");
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    t.Frame();
    EXPECT_EQ(probe->seen.back(), "");
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFixture, DriverWritingDuringAFrameIsSeenFromTheNextFrame) {
    probe->inUpdate = [] {
        if (Time::frameCount() == 2) Input::PointerDown({5, 5});
    };
    t.Frame(4);
    // The press is written in the second Update, so the third entry is the first to show it.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"", "", "DH", "H"}));
}

TEST_F(InputFixture, TouchReportsPhaseAndMovement) {
    Input::PointerDown({100, 100});
    t.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::MovePointer({130, 90});
    t.Frame();
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, TouchPhase::Moved);
    // Movement since the previous frame: 130 - 100 and 90 - 100.
    EXPECT_EQ(touch.deltaPosition, Vector2(30, -10));
    t.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Only touch 0 exists; an index past it gives a zero position.
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));
}

TEST_F(InputFixture, JoystickKeepsDeflectionInTheUnitCircle) {
    auto* go = t.Create("stick");
    auto* j = go->AddComponent<Joystick>();
    struct Case {
        float h, v, eh, ev;
    };
    // Input longer than 1 is scaled back to length 1 with its direction kept: (1, 1) is about
    // 1.414 long, so each part becomes 0.7071. Shorter input passes unchanged.
    for (const Case& c : {Case{0.5f, -0.25f, 0.5f, -0.25f}, Case{3.f, 0.f, 1.f, 0.f}, Case{1.f, 1.f, 0.70710677f, 0.70710677f},
                          Case{-2.f, -2.f, -0.70710677f, -0.70710677f}}) {
        j->SetInput(c.h, c.v);
        EXPECT_NEAR(j->Horizontal(), c.eh, 1e-5f);
        EXPECT_NEAR(j->Vertical(), c.ev, 1e-5f);
    }
    j->deadZone = 0.2f;
    // Its length, about 0.14, is under the dead zone of 0.2.
    j->SetInput(0.1f, 0.1f);
    EXPECT_EQ(j->Direction(), Vector2(0, 0));
    j->SetInput(0.5f, 0.f);
    go->SetActive(false);
    EXPECT_EQ(j->Horizontal(), 0.f);
}

TEST_F(InputFixture, FloatingJoystickFollowsThePointerFromWhereItWasPressed) {
    auto* j = t.Create("stick")->AddComponent<Joystick>();
    j->followPointer = true;
    j->handleRange = 100.f;
    j->activeArea = Rect(0, 0, 1080, 960);  // lower half of the screen
    Input::PointerDown({500, 1500});  // upper half: not grabbed
    t.Frame();
    Input::MovePointer({600, 1500});
    t.Frame();
    EXPECT_FALSE(j->pressed());
    EXPECT_EQ(j->Horizontal(), 0.f);
    Input::PointerUp();
    t.Frame();

    Input::PointerDown({200, 300});
    t.Frame();
    Input::MovePointer({250, 300});
    t.Frame();
    EXPECT_TRUE(j->pressed());
    // Deflection is the distance from the pressed point over handleRange: (250 - 200) / 100.
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5f);
    Input::MovePointer({200, -200});
    t.Frame();
    // A drag of 500 down would give -5 and is held at -1.
    EXPECT_NEAR(j->Vertical(), -1.f, 1e-5f);
    Input::PointerUp();
    t.Frame();
    EXPECT_FALSE(j->pressed());
    EXPECT_EQ(j->Direction(), Vector2(0, 0));
}
