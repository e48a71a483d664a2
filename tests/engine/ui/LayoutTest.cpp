#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {
class Layout : public ::testing::Test, public ui_test::UIFixture {};

void ExpectCorners(const RectTransform& rt, Vector2 lo, Vector2 hi) {
    const auto c = rt.GetWorldCorners();
    EXPECT_NEAR(c[0].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lo.y, 1e-3f);
    EXPECT_NEAR(c[1].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[1].y, hi.y, 1e-3f);
    EXPECT_NEAR(c[2].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[2].y, hi.y, 1e-3f);
    EXPECT_NEAR(c[3].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[3].y, lo.y, 1e-3f);
}
}  // namespace

TEST_F(Layout, ScreenCanvasCoversTheScreenAndChildrenFollowAnchorsAndPivots) {
    auto* root = canvasObject->GetComponent<RectTransform>();
    EXPECT_EQ(root->rect(), Rect(-540, -960, 1080, 1920));
    ExpectCorners(*root, {0, 0}, {1080, 1920});

    auto* centred = Element("centred", nullptr, {0, 0}, {200, 100});
    ExpectCorners(*centred, {440, 910}, {640, 1010});

    auto* corner = Element("corner", nullptr, {10, 20}, {100, 50});
    corner->SetAnchors({0, 0}, {0, 0});
    corner->SetPivot({0, 0});
    ExpectCorners(*corner, {10, 20}, {110, 70});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(10, 20));

    auto* stretched = Element("stretched", nullptr, {0, 0}, {-20, -40});
    stretched->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(stretched->rect().size(), Vector2(1060, 1880));
    ExpectCorners(*stretched, {10, 20}, {1070, 1900});
    EXPECT_EQ(stretched->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(stretched->offsetMax(), Vector2(-10, -20));
    stretched->SetOffsetMin({0, 0});
    stretched->SetOffsetMax({0, 0});
    ExpectCorners(*stretched, {0, 0}, {1080, 1920});
}

TEST_F(Layout, ScaleFactorFitsTheReferenceResolution) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 size;
    };
    for (const Case& c : {Case{1080, 1920, 0.f, 1.f, {1080, 1920}}, Case{2160, 3840, 0.f, 2.f, {1080, 1920}},
                          Case{1080, 1080, 1.f, 0.5625f, {1920, 1920}}, Case{540, 1920, 0.5f, 0.70710677f, {763.675f, 2715.29f}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetResolution(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
        ExpectCorners(*canvasObject->GetComponent<RectTransform>(), {0, 0}, {float(c.w), float(c.h)});
    }
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    Screen::SetResolution(1000, 2000);
    auto* box = Element("box", nullptr, {10, 0}, {100, 100});
    ExpectCorners(*box, {420, 900}, {620, 1100});
}

TEST_F(Layout, ChildrenMoveWithTheirParentsSizeAndTheScreen) {
    auto* panel = Element("panel", nullptr, {0, 0}, {400, 400});
    auto* badge = Element("badge", panel->gameObject(), {0, 0}, {50, 50});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    ExpectCorners(*badge, {690, 1110}, {740, 1160});
    panel->SetSizeDelta({600, 400});
    ExpectCorners(*badge, {790, 1110}, {840, 1160});
    EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0));
    Screen::SetResolution(2160, 3840);
    ExpectCorners(*badge, {1580, 2220}, {1680, 2320});
    // The Transform follows too, once the frame's layout pass has run.
    t.Frame();
    EXPECT_NEAR(badge->transform()->position().x, 1680.f, 1e-3f);
}

TEST_F(Layout, WritingTheTransformMovesTheRectangle) {
    auto* box = Element("box", nullptr, {0, 0}, {100, 100});
    box->transform()->SetLocalPosition({30, 40, 0});
    EXPECT_EQ(box->anchoredPosition(), Vector2(30, 40));
    box->transform()->SetPosition({100, 100, 0});
    EXPECT_EQ(box->anchoredPosition(), Vector2(100 - 540, 100 - 960));
    // Moving to another parent keeps the place on screen.
    auto* panel = Element("panel", nullptr, {200, 0}, {300, 300});
    box->transform()->SetParent(panel->transform(), true);
    EXPECT_EQ(box->anchoredPosition(), Vector2(100 - 540 - 200, 100 - 960));
    ExpectCorners(*box, {50, 50}, {150, 150});
}

TEST_F(Layout, InterfaceObjectsBuiltWithoutARectangleGetOne) {
    t.engine().BeginBuild();
    auto* popup = t.Create("Popup");
    popup->AddComponent<Canvas>();
    auto* icon = t.Create("Icon", popup->transform());
    icon->AddComponent<Image>();
    auto* zone = t.Create("Zone", popup->transform());
    zone->AddComponent<PointerArea>();
    t.engine().EndBuild();
    ASSERT_NE(popup->GetComponent<RectTransform>(), nullptr);
    ASSERT_NE(icon->GetComponent<RectTransform>(), nullptr);
    ASSERT_NE(zone->GetComponent<RectTransform>(), nullptr);
    ExpectCorners(*icon->GetComponent<RectTransform>(), {490, 910}, {590, 1010});
}

TEST_F(Layout, WorldSpaceCanvasIsARectangleInTheScene) {
    auto* bar = t.Create("HpBarPanel");
    bar->transform()->SetPosition({5, 2, 0});
    bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* rt = bar->AddComponent<RectTransform>();
    auto* c = bar->AddComponent<Canvas>();
    c->renderMode = Canvas::RenderMode::WorldSpace;
    rt->SetSizeDelta({200, 40});
    EXPECT_EQ(c->scaleFactor(), 1.f);
    EXPECT_EQ(c->size(), Vector2(200, 40));
    ExpectCorners(*rt, {4, 1.8f}, {6, 2.2f});
}

// Frames with nothing new skip the layout pass; each change after such frames still moves the
// Transforms in the next frame to where a world built in the changed state puts them.
TEST(LayoutPasses, AChangeAfterQuietFramesMovesTheTransformsAsAFreshLayoutDoes) {
    struct Change {
        const char* what;
        void (*apply)(ui_test::UIFixture&, RectTransform& panel, RectTransform& badge);
    };
    const Change changes[] = {
        {"the parent's size", [](ui_test::UIFixture&, RectTransform& p, RectTransform&) { p.SetSizeDelta({600, 300}); }},
        {"the element's own place", [](ui_test::UIFixture&, RectTransform&, RectTransform& b) {
             b.transform()->SetLocalPosition({-20, -30, 0});
         }},
        {"the canvas scaling", [](ui_test::UIFixture& f, RectTransform&, RectTransform&) {
             f.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
             f.canvas->constantScaleFactor = 2.f;
         }},
        {"shown again after a change while hidden", [](ui_test::UIFixture& f, RectTransform& p, RectTransform&) {
             p.gameObject()->SetActive(false);
             f.t.Frame();
             p.SetSizeDelta({100, 500});
             p.gameObject()->SetActive(true);
         }},
    };
    auto build = [](ui_test::UIFixture& f, RectTransform** panel, RectTransform** badge) {
        *panel = f.Element("panel", nullptr, {0, 0}, {400, 400});
        *badge = f.Element("badge", (*panel)->gameObject(), {0, 0}, {50, 50});
        (*badge)->SetAnchors({1, 1}, {1, 1});
        (*badge)->SetPivot({1, 1});
    };
    for (const Change& c : changes) {
        Vector3 got, want;
        {
            ui_test::UIFixture played;
            Screen::SetResolution(1080, 1920);
            RectTransform *panel = nullptr, *badge = nullptr;
            build(played, &panel, &badge);
            played.t.Frame(5);
            c.apply(played, *panel, *badge);
            played.t.Frame();
            got = badge->transform()->position();
        }
        {
            ui_test::UIFixture fresh;
            Screen::SetResolution(1080, 1920);
            RectTransform *panel = nullptr, *badge = nullptr;
            build(fresh, &panel, &badge);
            c.apply(fresh, *panel, *badge);
            fresh.t.Frame();
            want = badge->transform()->position();
        }
        EXPECT_NEAR(got.x, want.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << c.what;
    }
}
