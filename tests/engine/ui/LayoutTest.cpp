/*
 * Checks where rectangles of the interface land on screen, first against worked-out pixel values,
 * then by comparing layouts with each other. The Layout tests each build a few elements on the
 * fixture's canvas and read corners, sizes and offsets. The LayoutPasses tests let a larger
 * interface settle for some frames, change it, run a frame and record the Transforms, then force a
 * layout of the whole interface and demand exactly the same numbers. Recording has to come before
 * the forced layout and before reading rectangles, since both lay out themselves and would cover
 * up something the frame had left undone.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {
// gtest makes a new object of this class for each TEST_F, so a screen size or scaling mode set in
// one test starts afresh in the next. The LayoutPasses tests make the fixture as a local instead,
// because one of them needs two worlds for each case.
class Layout : public ::testing::Test, public ui_test::UIFixture {};

// Corners come in the order lower left, upper left, upper right, lower right, so lo and hi are
// enough to check all four. A rectangle that is rotated or mirrored would not fit this check.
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
    // The rect is measured from the rectangle's own pivot. With the pivot in the middle of a 1080
    // x 1920 canvas, the lower left corner is at (-540, -960), while the world corners start at
    // (0, 0).
    EXPECT_EQ(root->rect(), Rect(-540, -960, 1080, 1920));
    ExpectCorners(*root, {0, 0}, {1080, 1920});

    // Elements start with anchors and pivot in the middle: the canvas centre is (540, 960), and
    // half of 200 x 100 to each side gives 440 to 640 and 910 to 1010.
    auto* centred = Element("centred", nullptr, {0, 0}, {200, 100});
    ExpectCorners(*centred, {440, 910}, {640, 1010});

    auto* corner = Element("corner", nullptr, {10, 20}, {100, 50});
    // Changing the anchors and the pivot leaves the anchored position at (10, 20), so the
    // rectangle itself moves: the same numbers now count from the canvas' lower left corner to the
    // element's own.
    corner->SetAnchors({0, 0}, {0, 0});
    corner->SetPivot({0, 0});
    ExpectCorners(*corner, {10, 20}, {110, 70});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(10, 20));

    // With the anchors spread over the parent, the size given is a difference from the parent's
    // size: 1080 - 20 = 1060 and 1920 - 40 = 1880. The middle pivot shares the difference equally,
    // 10 at each side and 20 at top and bottom.
    auto* stretched = Element("stretched", nullptr, {0, 0}, {-20, -40});
    stretched->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(stretched->rect().size(), Vector2(1060, 1880));
    ExpectCorners(*stretched, {10, 20}, {1070, 1900});
    // Offsets count from the matching anchor to the matching corner, so an inset is positive at
    // the lower left and negative at the upper right. Setting both to zero below makes the element
    // cover its parent.
    EXPECT_EQ(stretched->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(stretched->offsetMax(), Vector2(-10, -20));
    stretched->SetOffsetMin({0, 0});
    stretched->SetOffsetMax({0, 0});
    ExpectCorners(*stretched, {0, 0}, {1080, 1920});
}

TEST_F(Layout, ScaleFactorFitsTheReferenceResolution) {
    struct Case {
        int w, h;
        // At 0 the scale is the width's ratio to the reference, at 1 the height's, and between
        // them a blend of the two.
        float match;
        float scale;
        Vector2 size;
    };
    // The last case blends a width ratio of 540 / 1080 = 0.5 with a height ratio of 1920 / 1920 =
    // 1. Halfway is their geometric mean, sqrt(0.5 * 1) = 0.7071, not the average 0.75, and the
    // canvas is then 540 / 0.7071 = 763.675 units wide.
    for (const Case& c : {Case{1080, 1920, 0.f, 1.f, {1080, 1920}}, Case{2160, 3840, 0.f, 2.f, {1080, 1920}},
                          Case{1080, 1080, 1.f, 0.5625f, {1920, 1920}}, Case{540, 1920, 0.5f, 0.70710677f, {763.675f, 2715.29f}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetResolution(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
        // Whatever the scale, the canvas' corners in pixels are those of the screen: the scale and
        // the size in units have to cancel out.
        ExpectCorners(*canvasObject->GetComponent<RectTransform>(), {0, 0}, {float(c.w), float(c.h)});
    }
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.f;
    Screen::SetResolution(1000, 2000);
    // At two pixels to a unit the offset of 10 becomes 20 pixels from the screen's middle (500,
    // 1000), and the box is 200 pixels wide: 520 - 100 = 420 to 620. The match value left by the
    // loop plays no part in this mode.
    auto* box = Element("box", nullptr, {10, 0}, {100, 100});
    ExpectCorners(*box, {420, 900}, {620, 1100});
}

// A canvas keeps its scale and size while the screen stands; the screen of another engine, made
// and sized while this one waits, is not taken for this one's, and a new size of this one's
// screen, set the same or otherwise, is seen at the next read.
TEST_F(Layout, ACanvasFollowsTheScreenOfItsOwnEngine) {
    // Hung on the upper right corner, the box moves with both the scale and the size of the
    // canvas, so a stale value of either shows in its corners.
    auto* box = Element("box", nullptr, {0, 0}, {100, 100});
    box->SetAnchors({1, 1}, {1, 1});
    EXPECT_EQ(canvas->size(), Vector2(1080, 1920));
    ExpectCorners(*box, {1030, 1870}, {1130, 1970});
    {
        UIFixture other;
        // While the second fixture lives, this sets the screen of its engine. The canvas reads 540
        // / 1080 = 0.5 there and still 1080 x 1920 units.
        Screen::SetResolution(540, 960);
        EXPECT_EQ(other.canvas->size(), Vector2(1080, 1920));
        EXPECT_FLOAT_EQ(other.canvas->scaleFactor(), 0.5f);
        // Set last and read by no canvas before the inner engine goes. If the outer canvas took
        // this size for its own, its scale would come out near 0.37 instead of 1.
        Screen::SetResolution(400, 960);
    }
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    EXPECT_EQ(canvas->size(), Vector2(1080, 1920));
    ExpectCorners(*box, {1030, 1870}, {1130, 1970});
    // The match value is still 0, so the width alone decides: 2160 / 1080 = 2, which leaves 1920 /
    // 2 = 960 units of height. The box is centred on the corner (2160, 1920) and is 200 pixels
    // wide.
    Screen::SetResolution(2160, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    EXPECT_EQ(canvas->size(), Vector2(1080, 960));
    ExpectCorners(*box, {2060, 1820}, {2260, 2020});
    // A change of the canvas' own settings has to be seen at the next read as well, with the
    // screen unchanged: by height the scale is 1920 / 1920 = 1.
    canvas->matchWidthOrHeight = 1.f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    EXPECT_EQ(canvas->size(), Vector2(2160, 1920));
}

TEST_F(Layout, ChildrenMoveWithTheirParentsSizeAndTheScreen) {
    auto* panel = Element("panel", nullptr, {0, 0}, {400, 400});
    auto* badge = Element("badge", panel->gameObject(), {0, 0}, {50, 50});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    // The panel reaches from 340 to 740 across and 760 to 1160 up; the badge's upper right corner
    // sits on the panel's. Widening the panel to 600 moves its right edge to 840 and the badge by
    // 100, with no write to the badge.
    ExpectCorners(*badge, {690, 1110}, {740, 1160});
    panel->SetSizeDelta({600, 400});
    ExpectCorners(*badge, {790, 1110}, {840, 1160});
    EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0));
    // At scale 2 the panel's right edge is 1080 + 2 * 300 = 1680 and its top 1920 + 2 * 200 =
    // 2320. The corners are right at once, before any frame has run.
    Screen::SetResolution(2160, 3840);
    ExpectCorners(*badge, {1580, 2220}, {1680, 2320});
    // The Transform follows too, once the frame's layout pass has run.
    t.Frame();
    // The Transform stands at the pivot, here the badge's upper right corner, so its x is the
    // right edge and not the middle.
    EXPECT_NEAR(badge->transform()->position().x, 1680.f, 1e-3f);
}

TEST_F(Layout, WritingTheTransformMovesTheRectangle) {
    auto* box = Element("box", nullptr, {0, 0}, {100, 100});
    // Anchors and the parent's pivot are both in the middle, so the local position and the
    // anchored position are the same numbers here.
    box->transform()->SetLocalPosition({30, 40, 0});
    EXPECT_EQ(box->anchoredPosition(), Vector2(30, 40));
    box->transform()->SetPosition({100, 100, 0});
    // The world position is in pixels from the screen's lower left; less the canvas' middle (540,
    // 960) it gives the anchored position.
    EXPECT_EQ(box->anchoredPosition(), Vector2(100 - 540, 100 - 960));
    // Moving to another parent keeps the place on screen.
    auto* panel = Element("panel", nullptr, {200, 0}, {300, 300});
    // The panel's middle is 200 to the right of the canvas' middle, so keeping the same place
    // takes 200 off the anchored x.
    box->transform()->SetParent(panel->transform(), true);
    EXPECT_EQ(box->anchoredPosition(), Vector2(100 - 540 - 200, 100 - 960));
    ExpectCorners(*box, {50, 50}, {150, 150});
}

TEST_F(Layout, InterfaceObjectsBuiltWithoutARectangleGetOne) {
    // The components are added between BeginBuild and EndBuild and the rectangles are looked for
    // only afterwards, so the test does not pin down at which moment they are given.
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
    // The rectangle an object gets this way has usable values: 100 x 100 about the middle of the
    // canvas.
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
    // The screen has no say in a world-space canvas: the size comes from its own rectangle, and
    // the Transform's scale turns units into scene lengths, 200 * 0.01 = 2 wide and 40 * 0.01 =
    // 0.4 high about (5, 2).
    EXPECT_EQ(c->scaleFactor(), 1.f);
    EXPECT_EQ(c->size(), Vector2(200, 40));
    ExpectCorners(*rt, {4, 1.8f}, {6, 2.2f});
}

// A small interface with every kind of link a layout follows: stretched and anchored rectangles
// three deep, a label, a plain object between rectangles, a hidden popup, a nested canvas and a
// world-space canvas.
struct LayoutWorld {
    RectTransform *panel, *row, *badge, *label, *icon, *side, *popup, *popupItem, *loose, *inner, *innerItem, *bar, *fill,
        *frame, *framed;
    GameObject* plain;
    Text* text;

    // Sizes build on each other down the tree: the panel is 400 wide, the row 400 - 20 = 380 by
    // 80, the label 380 - 10 = 370 by 80 - 10 = 70. A pass that stops one level short leaves the
    // icon or the badge in the wrong place.
    explicit LayoutWorld(ui_test::UIFixture& f) {
        panel = f.Element("panel", nullptr, {0, 0}, {400, 400});
        row = f.Element("row", panel->gameObject(), {0, -10}, {-20, 80});
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        badge = f.Element("badge", row->gameObject(), {0, 0}, {50, 50});
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        label = f.Element("label", row->gameObject(), {0, 0}, {-10, -10});
        label->SetAnchors({0, 0}, {1, 1});
        text = label->gameObject()->AddComponent<Text>();
        text->text = "12 / 40";
        icon = f.Element("icon", label->gameObject(), {8, 0}, {20, 20});
        icon->SetAnchors({0, 0.5f}, {0, 0.5f});
        side = f.Element("side", nullptr, {10, 10}, {300, 200});
        side->SetAnchors({0, 0}, {0, 0});
        side->SetPivot({0, 0});
        popup = f.Element("popup", nullptr, {0, 100}, {500, 300});
        popupItem = f.Element("popupItem", popup->gameObject(), {0, 0}, {-40, 60});
        popupItem->SetAnchors({0, 0}, {1, 0});
        popupItem->SetPivot({0.5f, 0});
        // Hidden before the first frame runs, so that the cases which show it later start from
        // interface that has never been on screen.
        popup->gameObject()->SetActive(false);
        // Has no rectangle of its own, so the layout has to get through it to reach the element
        // below.
        plain = f.t.Create("plain", panel->transform());
        plain->transform()->SetLocalPosition({30, 0, 0});
        loose = f.Element("loose", plain, {5, 5}, {40, 40});
        auto* nested = f.Element("inner", side->gameObject(), {0, 0}, {-20, -20});
        nested->SetAnchors({0, 0}, {1, 1});
        // The canvas goes on an element already stretched over its parent, so it takes its size,
        // 280 x 180, from the side panel and not from the screen.
        nested->gameObject()->AddComponent<Canvas>();
        inner = nested;
        innerItem = f.Element("innerItem", inner->gameObject(), {0, 0}, {30, 30});
        innerItem->SetAnchors({1, 0}, {1, 0});
        innerItem->SetPivot({1, 0});
        GameObject* world = f.t.Create("bar");
        world->transform()->SetPosition({5, 2, 0});
        world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        bar = world->AddComponent<RectTransform>();
        world->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        bar->SetSizeDelta({200, 40});
        fill = f.Element("fill", world, {0, 0}, {-8, 10});
        fill->SetAnchors({0, 0}, {1, 0});
        fill->SetPivot({0.5f, 0});
        // A rectangle outside any canvas holding a world-space canvas that stretches over it.
        GameObject* outer = f.t.Create("frame");
        outer->transform()->SetPosition({-3, 1, 0});
        frame = outer->AddComponent<RectTransform>();
        frame->SetSizeDelta({4, 2});
        GameObject* sign = f.t.Create("framed", outer->transform());
        framed = sign->AddComponent<RectTransform>();
        sign->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        framed->SetAnchors({0, 0}, {1, 1});
        // One unit less each way than the 4 x 2 frame leaves 3 x 1.
        framed->SetSizeDelta({-1, -1});
    }
    std::vector<RectTransform*> all() const {
        // The order here gives the numbers in the failure messages and pairs the rectangles of two
        // worlds, so it has to be the same for both. The plain object has no rectangle and is left
        // out.
        return {panel, row, badge, label, icon, side, popup, popupItem, loose, inner, innerItem, bar, fill, frame, framed};
    }
};

// Where each shown rectangle's object stands now (read from the Transforms, laying nothing out).
std::vector<Vector3> Placement(const LayoutWorld& w) {
    std::vector<Vector3> out;
    // Each shown rectangle adds two entries and hidden ones add none, so the numbers in messages
    // are not places in all(). With the popup and its item hidden, loose is the seventh shown one:
    // entries 12 and 13. Two lists compare only if the same rectangles are shown in both.
    for (const RectTransform* rt : w.all())
        if (rt->gameObject()->activeInHierarchy()) {
            // Both values are kept, because a world position alone could come out right from a
            // wrong parent and a wrong child that cancel.
            out.push_back(rt->transform()->localPosition());
            out.push_back(rt->transform()->position());
        }
    return out;
}

// What each rectangle reports to its readers, hidden ones included (these reads lay out).
struct Reading {
    std::array<Vector3, 4> corners;
    // Here size is the size delta as written, which for a stretched rectangle is the difference
    // from its parent; the real size is in rect.
    Vector2 anchored, size;
    Rect rect;
};
// Changes the state it looks at, as reading brings the rectangles up to date. Take Placement first
// wherever the Transforms as a frame left them matter.
std::vector<Reading> Read(const LayoutWorld& w) {
    std::vector<Reading> out;
    for (const RectTransform* rt : w.all()) out.push_back({rt->GetWorldCorners(), rt->anchoredPosition(), rt->sizeDelta(), rt->rect()});
    return out;
}

// For worlds that reached the same state by different steps, where rounding may differ. The ASSERT
// on the sizes keeps the loop inside both lists; it leaves this function only, and the calling
// test goes on.
void ExpectNear(const std::vector<Vector3>& got, const std::vector<Vector3>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " #" << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " #" << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-3f) << what << " #" << i;
    }
}

// For one world before and after a further layout. Equal input has to give equal floats, so even a
// difference in the last digit means that something was still to be laid out.
void ExpectSame(const std::vector<Vector3>& got, const std::vector<Vector3>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << what << " #" << i;
        EXPECT_EQ(got[i].y, want[i].y) << what << " #" << i;
        EXPECT_EQ(got[i].z, want[i].z) << what << " #" << i;
    }
}

void ExpectNear(const std::vector<Reading>& got, const std::vector<Reading>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const std::string at = what + " rectangle #" + std::to_string(i);
        ExpectNear(std::vector<Vector3>(got[i].corners.begin(), got[i].corners.end()),
                   std::vector<Vector3>(want[i].corners.begin(), want[i].corners.end()), at + " corners");
        EXPECT_NEAR(got[i].anchored.x, want[i].anchored.x, 1e-3f) << at;
        EXPECT_NEAR(got[i].anchored.y, want[i].anchored.y, 1e-3f) << at;
        EXPECT_NEAR(got[i].size.x, want[i].size.x, 1e-3f) << at;
        EXPECT_NEAR(got[i].size.y, want[i].size.y, 1e-3f) << at;
        EXPECT_NEAR(got[i].rect.x, want[i].rect.x, 1e-3f) << at;
        EXPECT_NEAR(got[i].rect.y, want[i].rect.y, 1e-3f) << at;
        EXPECT_NEAR(got[i].rect.width, want[i].rect.width, 1e-3f) << at;
        EXPECT_NEAR(got[i].rect.height, want[i].rect.height, 1e-3f) << at;
    }
}

void ExpectSame(const std::vector<Reading>& got, const std::vector<Reading>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const std::string at = what + " rectangle #" + std::to_string(i);
        ExpectSame(std::vector<Vector3>(got[i].corners.begin(), got[i].corners.end()),
                   std::vector<Vector3>(want[i].corners.begin(), want[i].corners.end()), at + " corners");
        EXPECT_EQ(got[i].anchored, want[i].anchored) << at;
        EXPECT_EQ(got[i].size, want[i].size) << at;
        EXPECT_EQ(got[i].rect, want[i].rect) << at;
    }
}

// A pass over the whole shown interface (or all of it), as if every rectangle had changed.
void LayOutEverything(ui_test::UIFixture& f, bool includeHidden = false) {
    // Without this mark a layout after a settled frame would find nothing to do, and comparing
    // against it would prove nothing.
    RectTransform::StructureChanged();
    f.t.engine().system<UISystem>().Layout(includeHidden);
}

// Frames with nothing new lay out nothing; each change after such frames still moves the
// Transforms, in the next frame, to where a world built in the changed state puts them, and to
// exactly where a layout of the whole interface puts them; a rectangle read before that frame
// reads the same as in the freshly built world.
TEST(LayoutPasses, AChangeAfterQuietFramesMovesTheTransformsAsAFreshLayoutDoes) {
    using W = LayoutWorld;
    using F = ui_test::UIFixture;
    struct Change {
        const char* what;
        // A plain function pointer, so the cases can capture nothing: they reach everything
        // through the fixture and world handed in, which lets the same change run on two separate
        // worlds.
        void (*apply)(F&, W&);
    };
    const Change changes[] = {
        {"the parent's size", [](F&, W& w) { w.panel->SetSizeDelta({600, 300}); }},
        {"a middle rectangle's anchors", [](F&, W& w) { w.row->SetAnchors({0.25f, 0.5f}, {0.75f, 1}); }},
        {"a middle rectangle's pivot", [](F&, W& w) { w.row->SetPivot({0, 0}); }},
        {"a middle rectangle's offsets", [](F&, W& w) {
             // Both offsets count from the panel's top edge, where the row's anchors are: left
             // edge 12 in, bottom 90 down, right edge 4 in, top 6 down. That makes the row 400 -
             // 16 = 384 wide and 84 high.
             w.row->SetOffsetMin({12, -90});
             w.row->SetOffsetMax({-4, -6});
         }},
        {"a middle rectangle's anchored place", [](F&, W& w) { w.row->SetAnchoredPosition({15, -25}); }},
        {"the parent's size, then an element's place written before any pass", [](F&, W& w) {
             // Three writes at three depths with no pass between them: the later ones have to work
             // from the panel's new size, not from what the last frame left.
             w.panel->SetSizeDelta({640, 280});
             w.badge->SetAnchoredPosition({-12, 7});
             w.row->SetPivot({0.25f, 0.75f});
         }},
        {"the screen size, then a middle rectangle's offsets written before any pass", [](F&, W& w) {
             // The scale becomes 1440 / 1080 = 1.333 while the canvas stays 1080 x 1920 units, so
             // the positions change in pixels only.
             Screen::SetResolution(1440, 2560);
             w.row->SetOffsetMin({10, -80});
             w.badge->SetSizeDelta({44, 22});
         }},
        {"a hidden parent's size, then a child's place written while hidden", [](F& f, W& w) {
             w.row->gameObject()->SetActive(false);
             f.t.Frame();
             w.panel->SetSizeDelta({520, 360});
             w.badge->SetAnchoredPosition({6, -9});
             f.t.Frame();
             w.row->gameObject()->SetActive(true);
         }},
        {"the element's own place", [](F&, W& w) { w.badge->transform()->SetLocalPosition({-20, -30, 0}); }},
        {"a middle rectangle's place, written on its Transform", [](F&, W& w) {
             w.row->transform()->SetPosition({500, 1000, 0});
         }},
        {"a plain object's place between rectangles", [](F&, W& w) {
             // The element below the plain object is not written itself, but its world position
             // has to follow.
             w.plain->transform()->SetLocalPosition({-60, 20, 0});
         }},
        {"an element's scale", [](F&, W& w) { w.row->transform()->SetLocalScale({2, 2, 1}); }},
        {"the canvas scaling", [](F& f, W&) {
             f.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
             f.canvas->constantScaleFactor = 2.f;
         }},
        {"the canvas matching the height", [](F& f, W&) {
             Screen::SetResolution(1080, 1080);
             // This frame settles the new screen at scale 1, matched by width. The match value is
             // then the only thing new, and takes the scale to 1080 / 1920 = 0.5625.
             f.t.Frame();
             f.canvas->matchWidthOrHeight = 1.f;
         }},
        {"the screen size", [](F&, W&) { Screen::SetResolution(1440, 2560); }},
        {"a label's text, its rectangle and a child's", [](F&, W& w) {
             w.text->text = "40 / 40";
             w.label->SetSizeDelta({-30, 10});
             w.icon->SetSizeDelta({30, 30});
         }},
        {"moved to another parent, keeping its place", [](F&, W& w) {
             w.badge->transform()->SetParent(w.side->transform(), true);
         }},
        {"moved to another parent, keeping its local values", [](F&, W& w) {
             w.row->transform()->SetParent(w.side->transform(), false);
         }},
        {"moved to another parent, its rectangle looked at before a read", [](F&, W& w) {
             w.icon->transform()->SetParent(w.badge->transform(), false);
             (void)w.icon->rect();
         }},
        {"moved while hidden, its rectangle looked at before it shows", [](F& f, W& w) {
             w.panel->gameObject()->SetActive(false);
             f.t.Frame();
             w.icon->transform()->SetParent(w.badge->transform(), false);
             // A pass runs between the move and the look while all of it is hidden; neither may
             // use up the placing that is due once the panel shows.
             f.t.Frame();
             (void)w.icon->rect();
             w.panel->gameObject()->SetActive(true);
         }},
        {"moved out from under a plain object", [](F&, W& w) {
             w.loose->transform()->SetParent(w.row->transform(), false);
         }},
        {"a new element under a shown one", [](F& f, W& w) {
             auto* extra = f.Element("extra", w.row->gameObject(), {4, 4}, {10, 10});
             extra->SetAnchors({0, 0}, {0, 0});
         }},
        {"a rectangle given to the plain object", [](F&, W& w) {
             auto* rt = w.plain->AddComponent<RectTransform>();
             rt->SetSizeDelta({80, 80});
         }},
        {"a nested canvas gone", [](F& f, W& w) {
             engine::Destroy(w.inner->GetComponent<Canvas>());
             // Separates the canvas' going from the new size, which then has to pass through an
             // object that is no longer a canvas: inner becomes 300 x 220.
             f.t.Frame();
             w.side->SetSizeDelta({320, 240});
         }},
        {"a canvas turned to world space", [](F& f, W&) {
             f.canvas->renderMode = Canvas::RenderMode::WorldSpace;
             // In world space the size comes from this rectangle and no longer from the screen.
             f.canvasObject->GetComponent<RectTransform>()->SetSizeDelta({900, 1600});
         }},
        {"a world-space canvas' size", [](F&, W& w) { w.bar->SetSizeDelta({120, 30}); }},
        {"a world-space canvas turned to the screen", [](F&, W& w) {
             w.bar->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
         }},
        {"the rectangle a canvas sits in", [](F&, W& w) { w.frame->SetSizeDelta({6, 3}); }},
        {"a world-space canvas' place", [](F&, W& w) { w.bar->transform()->SetLocalPosition({7, 3, 1}); }},
        {"an element destroyed", [](F& f, W& w) {
             engine::Destroy(w.badge->gameObject());
             f.t.Frame();
             w.row->SetSizeDelta({-40, 60});
             // all() would otherwise hand out a pointer to the destroyed element. The label is
             // then listed twice, in both worlds alike, so the lists still match.
             w.badge = w.label;
         }},
        {"the sibling order", [](F&, W& w) { w.row->transform()->SetAsLastSibling(); }},
        {"shown again after a change while hidden", [](F& f, W& w) {
             w.panel->gameObject()->SetActive(false);
             f.t.Frame();
             w.panel->SetSizeDelta({100, 500});
             w.panel->gameObject()->SetActive(true);
         }},
        {"a hidden parent's size, shown frames later", [](F& f, W& w) {
             w.row->gameObject()->SetActive(false);
             f.t.Frame();
             w.panel->SetSizeDelta({700, 200});
             // Two passes go by with the row hidden. The panel's new size has to be remembered for
             // it until it shows.
             f.t.Frame(2);
             w.row->gameObject()->SetActive(true);
         }},
        {"moved while hidden, shown frames later", [](F& f, W& w) {
             w.row->gameObject()->SetActive(false);
             f.t.Frame();
             w.row->transform()->SetParent(w.side->transform(), false);
             f.t.Frame(2);
             w.row->gameObject()->SetActive(true);
         }},
        {"the screen size while hidden", [](F& f, W& w) {
             w.panel->gameObject()->SetActive(false);
             f.t.Frame();
             f.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
             f.canvas->constantScaleFactor = 0.5f;
             f.t.Frame(2);
             w.panel->gameObject()->SetActive(true);
         }},
        {"written while hidden, shown", [](F& f, W& w) {
             // The first frame lays out hidden interface too: the write comes after it.
             f.t.Frame();
             w.popupItem->transform()->SetLocalPosition({30, 40, 0});
             f.t.Frame();
             w.popup->SetSizeDelta({600, 320});
             f.t.Frame();
             w.popup->gameObject()->SetActive(true);
         }},
        {"moved inside hidden interface, shown", [](F& f, W& w) {
             w.panel->gameObject()->SetActive(false);
             f.t.Frame();
             w.icon->transform()->SetParent(w.badge->transform(), false);
             f.t.Frame(2);
             w.panel->gameObject()->SetActive(true);
         }},
        {"a change while hidden waits through other interface showing", [](F& f, W& w) {
             f.t.Frame();
             w.popupItem->transform()->SetLocalPosition({-30, 20, 0});
             // Read, the write is taken as its new place; the parent's new size then moves it.
             (void)w.popupItem->anchoredPosition();
             // The item hangs on the popup's bottom edge. Written at local y 20, it is 170 above
             // the edge at -150; at a height of 350 the edge is at -175, so the item has to end at
             // -5.
             w.popup->SetSizeDelta({450, 350});
             f.t.Frame();
             // Hiding and showing other interface brings passes of its own, which must not drop
             // what still waits in the popup.
             w.row->gameObject()->SetActive(false);
             f.t.Frame();
             w.row->gameObject()->SetActive(true);
             f.t.Frame();
             w.popup->gameObject()->SetActive(true);
         }},
        {"a change while hidden waits through a hierarchy change", [](F& f, W& w) {
             f.t.Frame();
             w.popupItem->transform()->SetLocalPosition({-30, 20, 0});
             (void)w.popupItem->anchoredPosition();
             w.popup->SetSizeDelta({450, 350});
             f.t.Frame();
             // An object with no part in the interface, made only to change the hierarchy while
             // the popup's change waits.
             f.t.Create("elsewhere");
             f.t.Frame();
             w.popup->gameObject()->SetActive(true);
         }},
        {"a hidden popup shown", [](F&, W& w) { w.popup->gameObject()->SetActive(true); }},
    };
    for (const Change& c : changes) {
        // Each case runs with and without a read before the frame, because reading lays out too
        // and could leave the frame thinking that the Transforms are already in place.
        for (const bool readFirst : {false, true}) {
            const std::string what = std::string(c.what) + (readFirst ? " (read before the frame)" : "");
            std::vector<Vector3> got, whole, want;
            std::vector<Reading> gotEarly, wantEarly, gotRead, wantRead;
            {
                F played;
                Screen::SetResolution(1080, 1920);
                W w(played);
                // Lets everything settle, so that the change is all that is left for the next
                // pass. The fresh world below skips this and gets the change before any frame of
                // its own.
                played.t.Frame(5);
                c.apply(played, w);
                if (readFirst) {
                    // Reading brings every rectangle up to date: a layout of all of it moves nothing.
                    gotEarly = Read(w);
                    LayOutEverything(played, true);
                    ExpectSame(Read(w), gotEarly, what + ", read again after a whole layout");
                }
                played.t.Frame();
                // The order matters: the frame's own result first, then the whole layout, and the
                // reading last.
                got = Placement(w);
                LayOutEverything(played);
                whole = Placement(w);
                gotRead = Read(w);
            }
            {
                F fresh;
                Screen::SetResolution(1080, 1920);
                W w(fresh);
                c.apply(fresh, w);
                if (readFirst) {
                    wantEarly = Read(w);
                    // Takes the fresh world through the same whole layout as the played one,
                    // hidden interface included, so that both go into the frame alike.
                    LayOutEverything(fresh, true);
                }
                fresh.t.Frame();
                want = Placement(w);
                wantRead = Read(w);
            }
            // Exactly: a pass that missed a change leaves something a whole layout still moves.
            ExpectSame(got, whole, what + ", against a whole layout");
            ExpectNear(got, want, what);
            // Without the early read both lists are empty and this passes with nothing compared.
            ExpectNear(gotEarly, wantEarly, what + ", read before the frame");
            ExpectNear(gotRead, wantRead, what + ", read after the frame");
        }
    }
}

// A game writes its interface every frame, mostly with what is already there (labels, places,
// scales): such frames move nothing, and a real change among them still lands where a layout of
// the whole interface puts it.
TEST(LayoutPasses, QuietFramesAndEqualWritesMoveNothing) {
    ui_test::UIFixture f;
    Screen::SetResolution(1080, 1920);
    LayoutWorld w(f);
    f.t.Frame(3);
    const std::vector<Vector3> before = Placement(w);
    for (int i = 0; i < 10; ++i) {
        // The same text as the label already has, so the write itself must not count as a change.
        w.text->text = "12 / 40";
        w.badge->SetAnchoredPosition(w.badge->anchoredPosition());
        w.row->transform()->SetLocalScale(w.row->transform()->localScale());
        w.icon->transform()->SetLocalPosition(w.icon->transform()->localPosition());
        (void)w.popupItem->GetWorldCorners();
        f.t.Frame();
    }
    ExpectSame(Placement(w), before, "after equal writes");
    // One real write among the equal ones moves the written rectangle only.
    w.icon->transform()->SetLocalPosition({3, 4, 0});
    f.t.Frame();
    // The label is 370 x 70 about its centre; the icon's anchor is the middle of its left edge.
    EXPECT_EQ(w.icon->anchoredPosition(), Vector2(188, 4));
    // Recorded before the whole layout, to hold what the frame alone did with the one changed
    // icon.
    std::vector<Vector3> after = Placement(w);
    LayOutEverything(f);
    ExpectSame(Placement(w), after, "against a whole layout");
}

// A list of many rows, some hidden, one holding a rectangle under a plain object: a pass that
// walks down only to the rows with a mark below them still leaves every rectangle exactly where
// a layout of the whole interface puts it, however many rows changed at once.
TEST(LayoutPasses, APassWalksDownOnlyToMarkedChildrenAndMissesNone) {
    ui_test::UIFixture f;
    Screen::SetResolution(1080, 1920);
    RectTransform* list = f.Element("list", nullptr, {0, 0}, {400, 800});
    std::vector<RectTransform*> rows, cells, all{list};
    for (int i = 0; i < 10; ++i) {
        // Rows hang from the list's top edge, 60 high and 70 apart: row 0 starts 20 down, row 9
        // starts 650 down and ends at 710, inside the list's 800.
        RectTransform* row = f.Element("row" + std::to_string(i), list->gameObject(), {0, -20.f - 70.f * static_cast<float>(i)}, {-20, 60});
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        RectTransform* cell = f.Element("cell" + std::to_string(i), row->gameObject(), {-5, 0}, {40, 40});
        cell->SetAnchors({1, 0.5f}, {1, 0.5f});
        cell->SetPivot({1, 0.5f});
        rows.push_back(row);
        cells.push_back(cell);
        all.push_back(row);
        all.push_back(cell);
    }
    GameObject* plain = f.t.Create("plain", rows[5]->transform());
    plain->transform()->SetLocalPosition({12, 0, 0});
    RectTransform* deep = f.Element("deep", plain, {3, 3}, {16, 16});
    all.push_back(deep);
    // Rows 3 and 7 are left out of the placement, with their cells, until the cases below show
    // them.
    rows[3]->gameObject()->SetActive(false);
    rows[7]->gameObject()->SetActive(false);
    // Captures the list of rectangles by reference, so one added by a later case is checked from
    // then on.
    auto placement = [&] {
        std::vector<Vector3> out;
        for (const RectTransform* rt : all)
            if (rt->gameObject()->activeInHierarchy()) {
                out.push_back(rt->transform()->localPosition());
                out.push_back(rt->transform()->position());
            }
        return out;
    };
    struct Change {
        const char* what;
        // These cases capture the one world they all share, hence std::function. They build on
        // each other: a row shown or resized stays so, and moving a case changes what the later
        // ones start from.
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"one cell's size", [&] { cells[4]->SetSizeDelta({60, 20}); }},
        {"three rows' sizes", [&] {
             for (int i : {0, 5, 9}) rows[static_cast<size_t>(i)]->SetSizeDelta({-60, 50});
         }},
        {"more cells written than a rectangle names", [&] {
             // Seven rows have something to lay out at once. Rows 3 and 7 are still hidden here
             // and row 9 is not written, so an unchanged shown row stands beside the changed ones.
             for (int i : {0, 1, 2, 4, 5, 6, 8}) cells[static_cast<size_t>(i)]->transform()->SetLocalPosition({-static_cast<float>(i), 2, 0});
         }},
        {"a rectangle under a plain object", [&] { deep->SetAnchoredPosition({-7, 9}); }},
        {"the plain object itself", [&] { plain->transform()->SetLocalPosition({-30, 4, 0}); }},
        {"a hidden row's cell, then the row shown", [&] {
             cells[3]->SetSizeDelta({10, 70});
             // Passes go by between the write and the showing, so the cell's new size has to
             // outlast them.
             f.t.Frame(2);
             rows[3]->gameObject()->SetActive(true);
         }},
        {"a hidden row shown, then its cell", [&] {
             rows[7]->gameObject()->SetActive(true);
             f.t.Frame();
             cells[7]->SetAnchoredPosition({-25, 6});
         }},
        {"objects made elsewhere and under a row while a cell changes", [&] {
             f.t.Create("elsewhere");
             f.t.Create("spare", rows[1]->transform());
             cells[6]->SetSizeDelta({44, 12});
         }},
        {"a plain object made under a row, given a rectangle a frame later", [&] {
             GameObject* holder = f.t.Create("holder", rows[2]->transform());
             // A pass sees the holder as a plain object first. Given a rectangle afterwards, it
             // has to be taken up into the layout: 372 x 52 inside a row of 380 x 60.
             f.t.Frame();
             RectTransform* late = holder->AddComponent<RectTransform>();
             late->SetAnchors({0, 0}, {1, 1});
             late->SetSizeDelta({-8, -8});
             all.push_back(late);
         }},
        {"a cell moved to another row", [&] { cells[9]->transform()->SetParent(rows[0]->transform(), false); }},
        {"the list's size", [&] { list->SetSizeDelta({300, 900}); }},
        {"a read between the change and the pass", [&] {
             rows[8]->SetSizeDelta({-10, 40});
             (void)cells[8]->GetWorldCorners();
             // Written after a read that has laid something out already; the read of one row's
             // cell must not make the pass skip another row.
             cells[2]->SetSizeDelta({30, 30});
         }},
    };
    f.t.Frame(3);
    for (const Change& c : changes) {
        f.t.Frame(2);  // quiet frames first
        c.apply();
        f.t.Frame();
        // There is no fresh world to compare with here, only the whole layout: this has to be
        // taken before it, or both sides would hold the same result.
        const std::vector<Vector3> after = placement();
        LayOutEverything(f);
        ExpectSame(placement(), after, c.what);
    }
}
