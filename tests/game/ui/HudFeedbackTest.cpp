/*
 * Checks three pieces of HUD feedback on a simulated engine: a message line that hides itself, an
 * arrow placed at a goal's position on the canvas, and a damage flash that fades in and out. Each
 * fixture creates its objects between scene.Begin() and scene.End() and then runs a frame, so
 * components wake with their fields already set. The tests act through the components' own calls,
 * move time on with t.Frame or t.Seconds, and read the public state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ui/Arrow.h"
#include "game/ui/HudFixture.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/SetDamag.h"
#include "game/util/CanvasExtensions.h"

using engine::Vector2;
using engine::Vector3;
using hud_test::HudScene;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

class MessageLine : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Begin();
        // Created hidden, because becoming active is enough to start the four-second timer.
        line = scene.Form<InformationMassage>("InformationMassage", false);
        line->text = scene.Label(line);
        scene.End();
        t.Frame();
    }
    bool Visible() const { return line->gameObject()->activeSelf(); }

    QuietLog quiet;
    TestEngine t;
    // The scene keeps a reference to t, so t has to be declared before it and outlive it.
    HudScene scene{t};
    InformationMassage* line = nullptr;
};

// The two checks bracket the limit: still visible at 3.9 s, hidden at 4.1 s.
TEST_F(MessageLine, AMessageStaysFourSeconds) {
    line->Show("收集10个蜘蛛零件");
    EXPECT_TRUE(Visible());
    EXPECT_EQ(line->text->text, "收集10个蜘蛛零件");
    t.Seconds(3.9);
    EXPECT_TRUE(Visible());
    t.Seconds(0.2);
    EXPECT_FALSE(Visible());
}

// At 4.5 s the first message's timer would have run out, but the second is only 1.5 s old. It
// stays until 3.9 s of its own time and is gone at 4.1 s.
TEST_F(MessageLine, ANewMessageReplacesTheOldOneAndRestartsTheTimer) {
    line->gameObject()->SetActive(true);  // as callers do before Show
    line->Show("first");
    t.Seconds(3);
    line->gameObject()->SetActive(true);
    line->Show("second");
    EXPECT_EQ(line->text->text, "second");
    t.Seconds(1.5);  // past the first message's 4 s
    EXPECT_TRUE(Visible());
    t.Seconds(2.4);  // 3.9 s after the second
    EXPECT_TRUE(Visible());
    EXPECT_EQ(line->text->text, "second");
    t.Seconds(0.2);
    EXPECT_FALSE(Visible());
}

TEST_F(MessageLine, BecomingActiveStartsTheTimerToo) {
    line->text->text = "as placed";
    line->gameObject()->SetActive(true);
    t.Seconds(3.9);
    EXPECT_TRUE(Visible());
    t.Seconds(0.2);
    EXPECT_FALSE(Visible());
}

// Ten seconds at time scale 0 use up nothing, so the full four seconds still have to pass after
// the scale returns to 1.
TEST_F(MessageLine, TimerRunsOnGameTime) {
    line->Show("paused");
    t.engine().SetTimeScale(0.f);
    t.Seconds(10);
    EXPECT_TRUE(Visible());
    t.engine().SetTimeScale(1.f);
    t.Seconds(4.1);
    EXPECT_FALSE(Visible());
}

// An orthographic camera looking straight down at the ground: 20 units of z fill the screen's
// height and 11.25 units of x its width (1080 x 1920 pixels), centred on the origin.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Begin();
        auto* cam = t.Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        cam->transform()->SetPosition({0, 30, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // The orthographic size is half the visible height, so 10 gives 20 units over 1920 pixels
        // and 20 * 1080 / 1920 = 11.25 units across.
        camera->orthographicSize = 10.f;
        arrow = scene.Form<Arrow>("Arrow");
        arrow->canvas = scene.canvas;
        auto* pointer = scene.Ui("Pointer", arrow->transform());
        arrow->rect = pointer->GetComponent<engine::RectTransform>();
        // Anchored at the bottom centre, the position counts x from the middle of the canvas and y
        // from its bottom edge. Canvas x 810 therefore reads as 270, while y stays as it is.
        arrow->rect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        scene.menu->Arrow = arrow;
        player = t.Create("player")->transform();
        goal = t.Create("goal")->transform();
        scene.End();
        t.Frame();  // the UI root initialises the arrow
    }
    // The world point on the ground at a canvas position.
    static Vector3 Ground(float canvasX, float canvasY) {
        // Inverts the camera's projection. Canvas (270, 1440) gives x = (0.25 - 0.5) * 11.25 =
        // -2.8125 and z = (0.75 - 0.5) * 20 = 5.
        return {(canvasX / 1080.f - 0.5f) * 11.25f, 0, (canvasY / 1920.f - 0.5f) * 20.f};
    }
    void ExpectPlaced(Vector2 position, Vector3 up) {
        const Vector2 at = arrow->rect->anchoredPosition();
        EXPECT_NEAR(at.x, position.x, 0.05f);
        EXPECT_NEAR(at.y, position.y, 0.05f);
        const engine::Quaternion r = arrow->rect->transform()->rotation();
        const Vector3 u = r * Vector3::up(), f = r * Vector3::forward();
        EXPECT_NEAR(u.x, up.x, 1e-4f);
        EXPECT_NEAR(u.y, up.y, 1e-4f);
        EXPECT_NEAR(u.z, up.z, 1e-4f);
        // The up axis alone would also fit an arrow turned to face the other way, so forward is
        // checked as well.
        EXPECT_NEAR(f.z, -1.f, 1e-4f);
    }

    QuietLog quiet;
    TestEngine t;
    HudScene scene{t};
    engine::Camera* camera = nullptr;
    Arrow* arrow = nullptr;
    engine::Transform* player = nullptr;
    engine::Transform* goal = nullptr;
};

// The lowest 250 units are cut off while the top edge stays at 1920, which leaves a height of 1920
// - 250 = 1670.
TEST_F(Pointer, ExtentIsTheCanvasAboveTheBottomBand) {
    EXPECT_FLOAT_EQ(arrow->extent.x, -540.f);
    EXPECT_FLOAT_EQ(arrow->extent.y, 250.f);
    EXPECT_FLOAT_EQ(arrow->extent.width, 1080.f);
    EXPECT_FLOAT_EQ(arrow->extent.yMax(), 1920.f - 960.f + 960.f);  // the top stays
    EXPECT_FLOAT_EQ(arrow->extent.height, 1670.f);
}

TEST_F(Pointer, WorldToCanvasScalesTheViewportPositionByTheCanvasSize) {
    const Vector2 c = CanvasExtensions::WorldToCanvas(*scene.canvas, Ground(270, 1440));
    EXPECT_NEAR(c.x, 270.f, 0.05f);
    EXPECT_NEAR(c.y, 1440.f, 0.05f);
    // With an explicit camera the main one is not used.
    auto* other = t.Create("other")->AddComponent<engine::Camera>();
    other->transform()->SetPosition({100, 30, 0});
    other->transform()->SetEulerAngles({90, 0, 0});
    other->orthographic = true;
    other->orthographicSize = 10.f;
    // The point lies under the second camera, so it lands in the middle. Through the main camera x
    // would be (100 / 11.25 + 0.5) * 1080 = 10140.
    const Vector2 d = CanvasExtensions::WorldToCanvas(*scene.canvas, {100, 0, 0}, other);
    EXPECT_NEAR(d.x, 540.f, 0.05f);
    EXPECT_NEAR(d.y, 960.f, 0.05f);
}

// The goal's y of 48 is below the extent and is raised to 250. The arrow's up axis is the reverse
// of the direction to the goal, so a goal straight below gives (0, 1).
TEST_F(Pointer, GoalStraightBelowNearTheBottomHoldsTheLowestRowAndPointsUp) {
    player->SetPosition(Ground(540, 192));
    goal->SetPosition(Ground(540, 48));
    arrow->Show(player, goal);
    ExpectPlaced({0, 250}, {0, 1, 0});
}

TEST_F(Pointer, GoalsArePlacedRelativeToTheCentreAndClampedToTheExtent) {
    struct Case {
        Vector2 goalCanvas;
        Vector2 expected;
    };
    player->SetPosition(Ground(540, 960));
    const Case cases[] = {
        {{810, 1440}, {270, 1440}},    // on screen
        {{3000, 960}, {540, 960}},     // far right
        {{-2000, 960}, {-540, 960}},   // far left
        {{540, 5000}, {0, 1920}},      // far above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goalCanvas.x);
        goal->SetPosition(Ground(c.goalCanvas.x, c.goalCanvas.y));
        arrow->Show(player, goal);
        // The direction comes from the goal's unclamped position, measured from the player at the
        // centre. For (810, 1440) the offset (270, 480) normalises to about (0.49, 0.87), and the
        // up axis is its negative.
        const Vector2 n = (c.goalCanvas - Vector2(540, 960)).normalized();
        ExpectPlaced(c.expected, {-n.x, -n.y, 0});
    }
}

class DamageFlash : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Begin();
        flash = scene.Ui("SetDamag")->AddComponent<SetDamag>();
        flash->Image = scene.Ui("Flash", flash->transform())->AddComponent<engine::Image>();
        flash->Image->color = {1, 0, 0, 0.7f};
        scene.End();
        t.Frame();
    }
    float Alpha() const { return flash->Image->color.a; }

    QuietLog quiet;
    TestEngine t;
    HudScene scene{t};
    SetDamag* flash = nullptr;
};

TEST_F(DamageFlash, RisesForAQuarterSecondThenFalls) {
    EXPECT_FLOAT_EQ(Alpha(), 0.7f);  // untouched until the first flash
    EXPECT_FLOAT_EQ(flash->color.a, 0.f);
    // Alpha changes by 4 per second, which is 1/15 in one frame at 60 frames a second.
    constexpr float step = 4.f / 60.f;
    flash->Damag();
    EXPECT_TRUE(flash->d.Running());
    EXPECT_NEAR(Alpha(), step, 1e-5f);
    EXPECT_EQ(flash->Image->color.r, 1.f);
    float peak = Alpha(), last = Alpha();
    // Damag() takes the first step itself, before any frame runs, so the count starts at one.
    int rising = 1;
    // The limit of 100 ends the loop if the alpha stops short of its target.
    while (Alpha() < 1.f && rising < 100) {
        t.Frame();
        EXPECT_GT(Alpha(), last);
        last = Alpha();
        ++rising;
    }
    peak = Alpha();
    EXPECT_GE(peak, 1.f);
    EXPECT_LT(peak, 1.f + step + 1e-5f);
    // Fifteen steps of 1/15 reach 1, and one more is allowed in case rounding leaves the sum just
    // below it.
    EXPECT_LE(rising, 16);  // about 0.25 s
    int falling = 0;
    while (Alpha() > 0.f && falling < 100) {
        t.Frame();
        EXPECT_LT(Alpha(), last);
        last = Alpha();
        ++falling;
    }
    EXPECT_LE(falling, 17);
    EXPECT_GT(Alpha(), -step - 1e-5f);
    t.Frame(10);
    // The fall may end up to one step below zero, so the resting value is compared with the last
    // one read and not with 0.
    EXPECT_FLOAT_EQ(Alpha(), last);  // at rest
}

TEST_F(DamageFlash, AHitDuringTheFlashRisesAgainFromTheCurrentAlpha) {
    flash->Damag();
    t.Frame(24);  // past the peak, on the way down
    const float falling = Alpha();
    // The checks below need an alpha well inside the fall, so the test stops here if the timing
    // differs.
    ASSERT_GT(falling, 0.2f);
    ASSERT_LT(falling, 0.9f);
    flash->Damag();
    EXPECT_NEAR(Alpha(), falling + 4.f / 60.f, 1e-5f);
    t.Frame();
    // A second rise in a row shows that the earlier fall no longer pulls the alpha down.
    EXPECT_GT(Alpha(), falling + 4.f / 60.f);
}

}  // namespace
