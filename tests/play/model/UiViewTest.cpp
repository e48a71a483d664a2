/*
 * Checks the draw list built from the engine's interface: what is listed, in which order, and
 * where it lands in window pixels. FillShape is tested alone, as a polygon in the unit square. The
 * other tests build canvases, run a frame so the layout is current, and look up entries of Collect
 * by their hierarchy path. Positions come out with y growing downward from the window's top-left
 * corner, for screen canvases as well as for world canvases seen through the camera. The order of
 * the list is the order of painting, so the tests compare positions in it.
 */
#include "model/UiView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/TestEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModel.h"

namespace {

using engine::Image;
using engine::Vector2;
using play::UiDraw;
using play::UiView;

// Area of a fan around its first point (the shape FillShape returns).
float FanArea(const std::vector<Vector2>& fan) {
    float a = 0.f;
    // Sums the triangles (0, i, i + 1), each half the cross product of two edges. The absolute
    // value makes the winding direction irrelevant, and fewer than three points give 0.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// The points must not be empty, since the sum is divided by their count.
Vector2 Mean(const std::vector<Vector2>& pts) {
    Vector2 m{};
    for (Vector2 p : pts) m += p;
    return m / static_cast<float>(pts.size());
}

TEST(UiViewFill, VisiblePartOfFilledImagesByMethodOriginAndAmount) {
    using M = Image::FillMethod;
    struct Case {
        const char* what;
        M method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vector2 inside;  // a point the visible part surely covers
        Vector2 outside; // and one it surely does not
    };
    // Horizontal and vertical origins are 0 for left or bottom and 1 for right or top, while for
    // the full circle 0 is the bottom and 2 the top. In these cases the covered area equals the
    // amount. An eighth from the top, for example, is the triangle from the centre to the top
    // middle and the top-right corner: 0.5 * 0.5 / 2 = 0.125.
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, 0, 0.3f, true, 0.3f, {0.1f, 0.5f}, {0.9f, 0.5f}},
        {"horizontal from the right", M::Horizontal, 1, 0.3f, true, 0.3f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {"vertical from the bottom", M::Vertical, 0, 0.5f, true, 0.5f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {"vertical from the top", M::Vertical, 1, 0.25f, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {"radial 360 full", M::Radial360, 0, 1.f, true, 1.f, {0.05f, 0.95f}, {2.f, 2.f}},
        {"radial 360 half from the bottom, clockwise", M::Radial360, 0, 0.5f, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"radial 360 half from the bottom, anticlockwise", M::Radial360, 0, 0.5f, false, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"radial 360 eighth from the top", M::Radial360, 2, 0.125f, true, 0.125f, {0.6f, 0.9f}, {0.4f, 0.9f}},
        {"radial 90 half from the bottom-left", M::Radial90, 0, 0.5f, true, 0.5f, {0.2f, 0.6f}, {0.6f, 0.2f}},
        {"radial 180 half from the bottom", M::Radial180, 0, 0.5f, true, 0.5f, {0.2f, 0.4f}, {0.8f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fan = UiView::FillShape(c.method, c.origin, c.amount, c.clockwise);
        // Stops a case with too few points here, before Mean would divide by a zero count.
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(FanArea(fan), c.area, 1e-3f);
        for (Vector2 p : fan) {
            EXPECT_GE(p.x, -1e-4f);
            EXPECT_LE(p.x, 1.f + 1e-4f);
            EXPECT_GE(p.y, -1e-4f);
            EXPECT_LE(p.y, 1.f + 1e-4f);
        }
        // The covered side: for a fan the mean of its points leans toward it.
        const Vector2 m = Mean(fan);
        // Area alone cannot tell left from right, so this checks the side. The corners of a 0.3
        // fill from the left average to (0.15, 0.5), which is 0.05 from the inside point and 0.75
        // from the outside one.
        EXPECT_LT(Vector2::Distance(m, c.inside), Vector2::Distance(m, c.outside));
    }
    // A zero or negative amount gives no polygon at all rather than a flat one.
    EXPECT_TRUE(UiView::FillShape(M::Horizontal, 0, 0.f, true).empty());
    EXPECT_TRUE(UiView::FillShape(M::Radial360, 0, -1.f, true).empty());
}

class UiViewTest : public ::testing::Test {
protected:
    UiViewTest() {
        engine::Screen::SetResolution(540, 960);  // half the reference size: canvas units are half pixels
        hud = t.Create("HUD");
        hud->AddComponent<engine::RectTransform>();
        hud->AddComponent<engine::Canvas>();
    }
    engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 pos,
                                   Vector2 size) {
        auto* rt = t.Create(name, parent->transform())->AddComponent<engine::RectTransform>();
        // With both anchors on one point the size delta is the element's full size, and the
        // position is that of its centre measured from the anchor, with y growing upward.
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // The result points into the given list. A call on a temporary Collect() may therefore be used
    // only within that same expression, while a list that is kept can be compared with it later.
    const UiDraw* Find(const std::vector<UiDraw>& draws, const std::string& path) {
        for (const UiDraw& d : draws)
            if (d.path == path) return &d;
        return nullptr;
    }

    testing_support::TestEngine t;
    engine::GameObject* hud;
};

TEST_F(UiViewTest, ScreenInterfaceInWindowPixelsWithColoursFillsAndLabelSizes) {
    // A counter 200 x 80 canvas units at the top-left corner, 20 units in from each edge.
    auto* counter = Element("Coins", hud, {0, 1}, {120, -60}, {200, 80});
    auto* badge = counter->gameObject()->AddComponent<Image>();
    badge->sprite = "coin";
    auto* bar = Element("Bar", counter->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 80})->gameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    auto* label = Element("Text", counter->gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 80})->gameObject()->AddComponent<engine::Text>();
    label->text = "42";
    label->fontSize = 40;
    t.Frame();

    const auto draws = UiView::Collect();
    const UiDraw* b = Find(draws, "HUD/Coins");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sprite, "coin");
    // Window pixels from the top-left: x 10..110, y 10..50 at half scale.
    EXPECT_NEAR(b->quad[1].x, 10.f, 0.01f);  // upper-left
    EXPECT_NEAR(b->quad[1].y, 10.f, 0.01f);
    EXPECT_NEAR(b->quad[3].x, 110.f, 0.01f);  // lower-right
    EXPECT_NEAR(b->quad[3].y, 50.f, 0.01f);
    const UiDraw* f = Find(draws, "HUD/Coins/Bar");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->filled);
    float right = 0.f;
    for (Vector2 p : f->fill) right = std::max(right, p.x);
    // The bar covers the same x 10 to 110 as its parent, so half of it ends at 10 + 50 = 60. The
    // fill points are already in window pixels, not in the unit square.
    EXPECT_NEAR(right, 60.f, 0.01f) << "half of the bar shows";
    const UiDraw* l = Find(draws, "HUD/Coins/Text");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, "42");
    EXPECT_NEAR(l->fontPixels, 20.f, 0.01f) << "a 40-unit label is 20 pixels on a half-size screen";
    // Parents paint under their children, in hierarchy order.
    EXPECT_LT(b - draws.data(), f - draws.data());
    // Subtracting the start of the list turns the pointers into indexes, and a lower index is
    // painted earlier.
    EXPECT_LT(f - draws.data(), l - draws.data());

    // Emptied fills, faded groups, hidden objects and empty labels paint nothing.
    bar->SetFillAmount(0.f);
    label->text.clear();
    t.Frame();
    const auto after = UiView::Collect();
    // An emptied fill keeps its entry and only loses its polygon, whereas a label without text is
    // left out of the list altogether.
    ASSERT_NE(Find(after, "HUD/Coins/Bar"), nullptr);
    EXPECT_TRUE(Find(after, "HUD/Coins/Bar")->fill.empty());
    EXPECT_EQ(Find(after, "HUD/Coins/Text"), nullptr);
    // The group sits on the counter itself. At alpha 0 the entry disappears; at 0.5 the value
    // shows up in the alpha of the image's colour. Collect picks up these changes without another
    // frame.
    counter->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.f);
    EXPECT_EQ(Find(UiView::Collect(), "HUD/Coins"), nullptr);
    counter->gameObject()->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    ASSERT_NE(Find(UiView::Collect(), "HUD/Coins"), nullptr);
    EXPECT_FLOAT_EQ(Find(UiView::Collect(), "HUD/Coins")->color.a, 0.5f);
    counter->gameObject()->SetActive(false);
    EXPECT_EQ(Find(UiView::Collect(), "HUD/Coins"), nullptr);
}

TEST_F(UiViewTest, HigherSortingOrdersPaintLaterAndOffWindowRectanglesAreLeftOut) {
    engine::GameObject* top = t.Create("Popup");
    top->AddComponent<engine::RectTransform>();
    // The sorting order outranks creation: the panel below is made before the element on the HUD,
    // yet it has to come later in the list.
    top->AddComponent<engine::Canvas>()->sortingOrder = 5;
    Element("Panel", top, {0.5f, 0.5f}, {0, 0}, {400, 400})->gameObject()->AddComponent<Image>();
    Element("Under", hud, {0.5f, 0.5f}, {0, 0}, {400, 400})->gameObject()->AddComponent<Image>();
    // 5000 units are 2500 pixels at this scale, so the element starts far to the right of the
    // 540-pixel window.
    Element("Gone", hud, {0.5f, 0.5f}, {5000, 0}, {100, 100})->gameObject()->AddComponent<Image>();
    t.Frame();
    const auto draws = UiView::Collect();
    const UiDraw* under = Find(draws, "HUD/Under");
    const UiDraw* panel = Find(draws, "Popup/Panel");
    ASSERT_NE(under, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(under - draws.data(), panel - draws.data());
    EXPECT_EQ(Find(draws, "HUD/Gone"), nullptr);
}

TEST_F(UiViewTest, WorldInterfaceGoesThroughTheCameraFarthestFirst) {
    engine::GameObject* cam = t.Create("Main Camera");
    cam->tag = engine::Camera::kMainCameraTag;
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    // Builds a world-space canvas of 2 by 0.5 world units with one label filling it, so each bar
    // in view adds a single entry to the list.
    auto bar = [&](const std::string& name, engine::Vector3 at) {
        engine::GameObject* go = t.Create(name);
        go->transform()->SetPosition(at);
        auto* rt = go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
        rt->SetSizeDelta({2.f, 0.5f});
        auto* label = Element("Hp", go, {0.5f, 0.5f}, {0, 0}, {2.f, 0.5f})->gameObject()->AddComponent<engine::Text>();
        label->text = "100";
        label->fontSize = 30;
        return go;
    };
    // With the camera at z -10 these lie 10 and 40 units ahead and 10 behind it. The near bar is
    // created first, so the far-first order can only come from the distance.
    bar("Near", {0, 0, 0});
    bar("Far", {0, 0, 30});
    bar("Behind", {0, 0, -20});
    t.Frame();
    const auto draws = UiView::Collect();
    ASSERT_EQ(draws.size(), 2u) << "the bar behind the camera is not drawn";
    EXPECT_EQ(draws[0].path, "Far/Hp");
    EXPECT_EQ(draws[1].path, "Near/Hp");
    for (const UiDraw& d : draws) EXPECT_TRUE(d.inWorld);
    const UiDraw& near = draws[1];
    // Centred on the window's centre, where the camera looks.
    EXPECT_NEAR(near.center().x, 270.f, 0.5f);
    EXPECT_NEAR(near.center().y, 480.f, 0.5f);
    // A world label's size counts hundredths of a world unit: 0.3 of the 0.5-unit box.
    EXPECT_NEAR(near.fontPixels, near.height() * 0.3f / 0.5f, 0.01f);
    // The same font size gives fewer pixels on the far bar, because the label shrinks with
    // distance like the rest of its canvas.
    EXPECT_LT(draws[0].fontPixels, near.fontPixels);
}

}  // namespace
