/*
 * Checks how buttons, pointer areas, graphics and name lookup behave in the UI. The tests build
 * elements with the fixture, queue pointer input, play a frame so that the UI handles it, and then
 * look at counters, event lists or raycast results. An element placed at {0, 0} sits in the middle
 * of the 1080 by 1920 screen, so {540, 960} is the point that hits it. Press and release are
 * usually played in separate frames, which makes the pressed state between them visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {
// The engine t, the canvas and the element helpers come from UIFixture. As googletest builds a new
// object for every test, no element carries over from one to the next.
class Controls : public ::testing::Test, public ui_test::UIFixture {};

// A component that takes the pointer itself, as a hold-to-hide control does.
struct HoldZone : Component, IPointerDownHandler, IPointerUpHandler {
    // Each event is kept with its x position cut to a whole number, so a test can check both the
    // order and the place.
    std::vector<std::string> seen;
    void OnPointerDown(const PointerEventData& e) override { seen.push_back("down " + std::to_string(int(e.position.x))); }
    void OnPointerUp(const PointerEventData& e) override { seen.push_back("up " + std::to_string(int(e.position.x))); }
};
}  // namespace

TEST_F(Controls, ButtonClickReachesEveryListenerOnceAndNeverWhenUnusable) {
    auto* form = Element("WinUI", nullptr, {0, 0}, {1080, 1920})->gameObject();
    Button* b = MakeButton("ContinueButton", form, {0, 0}, {300, 100});
    int a = 0, c = 0, d = 0;
    // The address of each counter serves as the subscriber's identity, which keeps the three
    // listeners distinct.
    b->onClick.Subscribe(&a, [&] { ++a; });
    b->onClick.Subscribe(&c, [&] { ++c; });
    b->onClick.Subscribe(&d, [&] { ++d; });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(a + c + d, 3);
    EXPECT_EQ(a, 1);

    // The group sits on the form, not on the button, so the group case checks that the state of a
    // parent counts.
    auto* group = form->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
    };
    const Case cases[] = {
        {"not interactable", [&] { b->interactable = false; }, [&] { b->interactable = true; }},
        {"group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
        {"disabled", [&] { b->SetEnabled(false); }, [&] { b->SetEnabled(true); }},
        {"form hidden", [&] { form->SetActive(false); }, [&] { form->SetActive(true); }},
    };
    // While blocked, the button must refuse all three routes: a direct call, a click by name and a
    // tap on the screen. Unblocking at the end of each round leaves it usable, so the next case
    // tests only its own reason.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.block();
        EXPECT_FALSE(b->Click());
        EXPECT_FALSE(UI::Click("WinUI", "ContinueButton"));
        Input::Tap({540, 960});
        t.Frame();
        EXPECT_EQ(a, 1);
        k.unblock();
    }
    // A disabled group does not hold the button back.
    group->interactable = false;
    // The group still says it is not interactable, but once disabled it no longer has a say, and
    // the click by name brings the count to 2.
    group->SetEnabled(false);
    EXPECT_TRUE(UI::Click("WinUI", "ContinueButton"));
    EXPECT_EQ(a, 2);
}

TEST_F(Controls, PointerClicksTheButtonItWasPressedAndReleasedOn) {
    Button* ok = MakeButton("Ok", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    ok->onClick.Subscribe(&clicks, [&] { ++clicks; });
    Input::Tap({540, 960});
    t.Frame();
    EXPECT_EQ(clicks, 1);

    Input::PointerDown({540, 960});  // pressed on it, released elsewhere
    t.Frame();
    EXPECT_TRUE(ok->pressed());
    Input::PointerUp({100, 100});
    t.Frame();
    EXPECT_FALSE(ok->pressed());
    Input::PointerDown({100, 100});  // pressed elsewhere, released on it
    t.Frame();
    Input::PointerUp({540, 960});
    t.Frame();
    EXPECT_EQ(clicks, 1);

    // A label on the button is part of it: the click goes through to the button.
    auto* label = Element("Label", ok->gameObject(), {0, 0}, {180, 80});
    // The text lies over the middle of the button and is what the pointer meets first. It handles
    // no click itself, so the click has to be passed up to its parent.
    label->gameObject()->AddComponent<Text>()->text = "OK";
    EXPECT_TRUE(UI::TapOn(*label));
    // TapOn only queues the input; the click arrives when the frame is played.
    t.Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, TopmostTargetTakesThePointer) {
    Button* below = MakeButton("Below", nullptr, {0, 0}, {400, 400});
    Button* above = MakeButton("Above", nullptr, {0, 0}, {200, 200});  // later sibling: drawn over
    int belowClicks = 0, aboveClicks = 0;
    below->onClick.Subscribe(&belowClicks, [&] { ++belowClicks; });
    above->onClick.Subscribe(&aboveClicks, [&] { ++aboveClicks; });
    auto tap = [&](Vector2 p) {
        Input::Tap(p);
        t.Frame();
    };
    tap({540, 960});
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);
    // Above is 200 wide and spans x 440 to 640, while Below is 400 wide and spans 340 to 740. At x
    // 690 only Below is under the pointer.
    tap({540 + 150, 960});  // only on the lower one
    EXPECT_EQ(belowClicks, 1);

    above->GetComponent<Image>()->raycastTarget = false;
    tap({540, 960});
    EXPECT_EQ(belowClicks, 2);
    // Switched back on so that the group below is the only thing that lets the pointer through.
    above->GetComponent<Image>()->raycastTarget = true;
    auto* group = above->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    tap({540, 960});
    EXPECT_EQ(belowClicks, 3);
    EXPECT_EQ(aboveClicks, 1);

    // A canvas with a higher sorting order covers this one.
    auto* popup = t.Create("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Canvas>()->sortingOrder = 5;
    auto* cover = t.Create("Cover", popup->transform());
    cover->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
    cover->AddComponent<Image>()->color = Color::clear();  // invisible, still catches the pointer
    auto& ui = t.engine().system<UISystem>();
    // The list runs from the topmost object down. Above is still absent because its group has not
    // blocked raycasts since the step before.
    ASSERT_EQ(ui.RaycastAll({540, 960}).size(), 2u);  // Cover, then Below (Above lets it through)
    EXPECT_EQ(ui.Raycast({540, 960}), cover);
    tap({540, 960});
    EXPECT_EQ(belowClicks, 3);
    Input::MovePointer({540, 960});
    t.Frame();
    EXPECT_TRUE(UI::IsPointerOverUI());
    // Cover fills the whole screen, so the popup must be hidden before any point can be free of
    // UI. {5, 5} is also outside both buttons.
    popup->SetActive(false);
    Input::MovePointer({5, 5});
    t.Frame();
    EXPECT_FALSE(UI::IsPointerOverUI());
}

// A drawing class of the game's own, made from the engine's graphic.
struct FramedImage : Graphic {};

TEST_F(Controls, TheHitTestKnowsEveryKindOfComponentByItsClass) {
    // Each object carries a different mix: only what draws (of any graphic class) or a pointer
    // area catches the pointer; other components, pointer handlers included, do not.
    auto* plain = Element("Plain", nullptr, {0, 0}, {300, 300});
    // A component that handles the pointer but draws nothing does not make its object a target, so
    // the raycast still finds nothing.
    plain->gameObject()->AddComponent<HoldZone>();
    auto& ui = t.engine().system<UISystem>();
    EXPECT_EQ(ui.Raycast({540, 960}), nullptr);
    auto* framed = Element("Framed", nullptr, {0, 0}, {200, 200});
    auto* picture = framed->gameObject()->AddComponent<FramedImage>();
    EXPECT_EQ(ui.Raycast({540, 960}), framed->gameObject());
    // With the picture switched off nothing is left to hit, since Plain underneath has no pointer
    // area yet.
    picture->raycastTarget = false;
    EXPECT_EQ(ui.Raycast({540, 960}), nullptr);
    auto* area = plain->gameObject()->AddComponent<PointerArea>();
    EXPECT_EQ(ui.Raycast({540, 960}), plain->gameObject());
    area->SetEnabled(false);
    // The expectation follows the area's own answer about whether it catches the pointer when
    // disabled, so the test demands that the raycast agrees with it, whichever answer that is. The
    // count further down does the same: Framed, plus Plain if its area still catches.
    EXPECT_EQ(ui.Raycast({540, 960}), area->CatchesPointer() ? plain->gameObject() : nullptr);
    picture->raycastTarget = true;
    EXPECT_EQ(ui.Raycast({540, 960}), framed->gameObject());
    EXPECT_EQ(ui.RaycastAll({540, 960}).size(), area->CatchesPointer() ? 2u : 1u);
}

TEST_F(Controls, PointerDownAndUpReachTheRectangleThatWasPressed) {
    auto* zone = Element("HideUI", nullptr, {0, 0}, {300, 300});
    auto* area = zone->gameObject()->AddComponent<PointerArea>();
    std::vector<std::string> events;
    area->onPointerDown.Subscribe(&events, [&](const PointerEventData& e) {
        events.push_back("down");
        EXPECT_EQ(e.hit, zone->gameObject());
    });
    area->onPointerUp.Subscribe(&events, [&](const PointerEventData& e) {
        events.push_back("up");
        // The event keeps the place of the press even though the pointer was released at {0, 0}.
        EXPECT_EQ(e.pressPosition, Vector2(540, 960));
    });
    Input::PointerDown({540, 960});
    t.Frame();
    EXPECT_TRUE(area->pressed());
    Input::PointerUp({0, 0});  // released off the rectangle: still its up
    t.Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(area->pressed());

    // Handlers implemented by a component of a child, with an image catching the pointer.
    auto* child = Element("Handle", zone->gameObject(), {0, 0}, {100, 100});
    child->gameObject()->AddComponent<Image>();
    // The handler sits on the same object as the image that catches the pointer. The handle spans
    // x 490 to 590, so the release at 600 is just off it and must still be delivered to the object
    // that was pressed.
    auto* hold = child->gameObject()->AddComponent<HoldZone>();
    Input::PointerDown({540, 960});
    t.Frame();
    Input::PointerUp({600, 960});
    t.Frame();
    EXPECT_EQ(hold->seen, (std::vector<std::string>{"down 540", "up 600"}));
    EXPECT_EQ(events.size(), 2u);  // the child took the press: the parent's area heard nothing

    auto& ui = t.engine().system<UISystem>();
    // With sending switched off the tap must add nothing to the two events already seen.
    ui.sendPointerEvents = false;
    Input::Tap({540, 960});
    t.Frame();
    EXPECT_EQ(hold->seen.size(), 2u);
}

TEST_F(Controls, WorldSpaceCanvasIsHitThroughItsCamera) {
    auto* camObj = t.Create("Camera");
    camObj->tag = Camera::kMainCameraTag;
    camObj->transform()->SetPosition({0, 0, -10});
    // The board is a world-space canvas, so the pointer can only be matched to it through a
    // camera; this one looks at the origin from ten units away.
    camObj->AddComponent<Camera>();
    auto* board = t.Create("Board");
    board->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    board->AddComponent<RectTransform>()->SetSizeDelta({200, 200});  // 2 x 2 world units at the origin
    board->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    auto* area = board->AddComponent<PointerArea>();
    auto& ui = t.engine().system<UISystem>();
    EXPECT_EQ(ui.Raycast({540, 960}), board);
    // Same x, but 540 pixels from the middle of the screen, which is beyond the edge of the
    // projected board.
    EXPECT_EQ(ui.Raycast({540, 1500}), nullptr);
    const Rect r = UI::ScreenRect(*board->GetComponent<RectTransform>());
    EXPECT_NEAR(r.center().x, 540.f, 0.01f);
    EXPECT_GT(r.width, 0.f);
    // Slightly off the centre on purpose: a real press must take the same way through the camera
    // as the raycasts above.
    Input::PointerDown({545, 955});
    t.Frame();
    EXPECT_TRUE(area->pressed());
}

TEST_F(Controls, GraphicsShowTheirGroupsAlphaAndFillAmountsStayInRange) {
    auto* form = Element("WinUI", nullptr, {0, 0}, {100, 100});
    auto* outer = form->gameObject()->AddComponent<CanvasGroup>();
    auto* inner = Element("Reward", form->gameObject(), {0, 0}, {10, 10});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    auto* img = inner->gameObject()->AddComponent<Image>();
    img->color = Color(1, 1, 1, 0.5f);
    outer->SetAlpha(0.8f);
    innerGroup->SetAlpha(0.5f);
    // The image's own alpha times both groups: 0.5 * 0.8 * 0.5 = 0.2. Once the inner group ignores
    // its parents the 0.8 drops out, leaving 0.25.
    EXPECT_NEAR(img->drawnColor().a, 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(img->drawnColor().a, 0.25f, 1e-6f);
    outer->SetAlpha(3.f);
    EXPECT_EQ(outer->alpha(), 1.f);

    // Values outside 0 to 1 are brought to the nearer end. NaN needs its own handling because
    // every ordered comparison with it is false, so a plain clamp would let it through. The first
    // pair is spelled out because the type of the others is taken from it.
    for (auto [in, out] : {std::pair{0.75f, 0.75f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::nanf(""), 0.f}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out);
    }
    EXPECT_EQ(img->canvas(), canvas);
}

TEST_F(Controls, LookupFindsFormsAndTheirPartsShownOrHidden) {
    auto* form = Element("LoseUI", nullptr, {0, 0}, {100, 100})->gameObject();
    auto* panel = Element("Panel", form, {0, 0}, {100, 100})->gameObject();
    Button* restart = MakeButton("RestartButton", panel, {0, 0}, {10, 10});
    Button* hiddenOne = MakeButton("Secret", panel, {0, 0}, {10, 10});
    // Hidden on its own account, so it stays out of the clickable buttons even when the form is
    // shown again at the end.
    hiddenOne->gameObject()->SetActive(false);
    form->SetActive(false);
    EXPECT_EQ(UI::FindObject("LoseUI"), form);
    // A bare name is found at any depth, here inside Panel; a path such as "Panel/RestartButton"
    // names the steps. Both work although the form is hidden.
    EXPECT_EQ(UI::FindButton("LoseUI", "RestartButton"), restart);
    EXPECT_EQ(UI::Find<Button>("LoseUI", "Panel/RestartButton"), restart);
    EXPECT_EQ(UI::Find<Button>("LoseUI", "Panel/Missing"), nullptr);
    EXPECT_EQ(UI::FindButton("Nothing", "RestartButton"), nullptr);
    // The button itself is active, but being shown depends on its parents too, and the form is
    // hidden.
    EXPECT_FALSE(UI::IsShown(restart->gameObject()));
    EXPECT_TRUE(UI::ClickableButtons().empty());
    form->SetActive(true);
    EXPECT_EQ(UI::ClickableButtons(), std::vector<Button*>{restart});
}
