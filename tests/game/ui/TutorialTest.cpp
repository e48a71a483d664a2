/*
 * Checks when tutorial hints appear, what is saved about them and how their animations run over
 * simulated frames. The controller tests raise level start and end events on a HUD scene, then
 * look at which item is active and at the passes in the save data. The item tests build a single
 * hint, call Play, and sample its text, position, scale or alpha at chosen frame counts.
 * References are wired before the scene build ends, and Play comes after it. The expected values
 * assume 60 frames a second, so Frame(30) is half a second.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/ui/HudFixture.h"
#include "game/ui/TutorialController.h"
#include "game/ui/Tutorial_Animated.h"
#include "game/ui/Tutorial_HoldToMove.h"
#include "game/ui/Tutorial_Simple.h"
#include "game/ui/Tutorial_Swipe.h"
#include "game/ui/Tutorial_TapToPlay.h"
#include "game/ui/Tutorial_TypeText.h"

using engine::Vector2;
using hud_test::HudScene;
using namespace Kelvo::UI;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// Records the animator's "Play" parameter at the moment its object goes inactive.
struct PlayProbe : engine::Component {
    // Must be set before the object is first disabled, because OnDisable uses it without a null
    // check.
    engine::Animator* animator = nullptr;
    int disables = 0;
    // Starts true, so the check for false cannot pass if OnDisable never ran.
    bool playWhenDisabled = true;
    void OnDisable() override {
        ++disables;
        playWhenDisabled = animator->GetBool("Play");
    }
};

class Tutorial : public ::testing::Test {
protected:
    // Fills the item list and links the controller to the menu before the scene ends its build.
    // The tests rely on the items being hidden by the time this returns.
    void Build(const std::string& record = "", int items = 2) {
        scene.Begin(record);
        controller = scene.Form<TutorialController>("TutorialController");
        for (int i = 0; i < items; ++i) {
            auto* item = scene.Form<Tutorial_Simple>("Item" + std::to_string(i));
            controller->tutorialItems.push_back(item);
        }
        scene.menu->Tutorial = controller;
        scene.End();
        t.Frame();
    }
    TutorialItem* Item(int i) { return controller->tutorialItems[static_cast<size_t>(i)].get(); }
    bool Shown(int i) { return Item(i)->gameObject()->activeSelf(); }
    std::vector<int>& Passed() { return SLS::Data().TutorialData.Passed.Value(); }

    QuietLog quiet;
    TestEngine t;
    // Initialised from the engine above, so it must stay declared after t.
    HudScene scene{t};
    TutorialController* controller = nullptr;
};

TEST_F(Tutorial, ItemsStartHiddenAndTheFirstLevelShowsTheFirstOnce) {
    Build();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    scene.game->OnLevelStart.Raise(7);  // the level number is not used
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    // Hidden before the next level starts, since an item still visible would look the same as one
    // shown again.
    controller->HideTutorial();
    EXPECT_FALSE(Shown(0));
    scene.game->OnLevelStart.Raise(8);  // later levels of the run show nothing
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(Tutorial, TheEndOfTheFirstLevelRecordsAPassAndSavesAtOnce) {
    Build();
    scene.game->OnLevelStart.Raise(1);
    scene.game->OnLevelEnd.Raise(LevelResult::Lose);
    EXPECT_EQ(Passed(), std::vector<int>{0});
    t.Frame();  // written at the end of the frame, whatever the save window
    EXPECT_NE(engine::PlayerPrefs::GetString("Data").find(R"("TutorialData":{"Passed":{"Value":[0]}})"), std::string::npos);
    // A second level end in the same run adds no entry, whatever its result.
    scene.game->OnLevelEnd.Raise(LevelResult::Win);
    EXPECT_EQ(Passed(), std::vector<int>{0});
    // The item stays until something hides it.
    EXPECT_TRUE(Shown(0));
}

TEST_F(Tutorial, TheUiRootHidesTheCurrentItem) {
    Build();
    scene.game->OnLevelStart.Raise(1);
    scene.menu->HideUI();
    EXPECT_FALSE(Shown(0));
}

TEST_F(Tutorial, AnEmptyListIsAnErrorWhenTheFirstLevelStarts) {
    Build("", 0);
    // Opened after Build, so the count covers the level start and not the scene's set-up.
    engine::LogCapture log;
    scene.game->OnLevelStart.Raise(1);
    EXPECT_EQ(log.Count("no tutorial item"), 1);
    controller->HideTutorial();  // nothing to hide
    // A pass is recorded even though there was no item to show, and a restart counts just as a win
    // or a loss does.
    scene.game->OnLevelEnd.Raise(LevelResult::Restart);
    EXPECT_EQ(Passed(), std::vector<int>{0});
}

TEST(TutorialStartUps, EveryStartUpAppendsItsPassWithoutLookingAtTheList) {
    QuietLog quiet;
    std::string stored;
    // Each pass of the loop is a separate start-up with a new engine and scene; only the saved
    // text carries over. The first run leaves one 0 in the list and the second adds another,
    // giving {0, 0}.
    for (int run = 0; run < 2; ++run) {
        TestEngine t;
        HudScene scene{t};
        scene.Begin(stored);
        auto* controller = scene.Form<TutorialController>("TutorialController");
        controller->tutorialItems.push_back(scene.Form<Tutorial_Simple>("Hand"));
        scene.End();
        t.Frame();
        scene.game->OnLevelStart.Raise(1);
        scene.game->OnLevelEnd.Raise(LevelResult::Win);
        // The save is written during this frame, so the text must be read after it.
        t.Frame();
        stored = engine::PlayerPrefs::GetString("Data");
    }
    auto record = SaveLoadData::FromJson(stored);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->TutorialData.Passed.Value(), (std::vector<int>{0, 0}));
}

TEST(TutorialItems, AnimatedItemSwitchesPlayOffBeforeItHides) {
    QuietLog quiet;
    TestEngine t;
    t.engine().BeginBuild();
    auto* go = t.Create("Hand");
    auto* probe = go->AddComponent<PlayProbe>();
    auto* animator = go->AddComponent<engine::Animator>();
    probe->animator = animator;
    auto* item = go->AddComponent<Tutorial_Animated>();
    item->animator = animator;
    t.engine().EndBuild();
    // Hidden first, so that Play has to switch the object on itself.
    item->HideSilent();
    item->Play();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(animator->GetBool("Play"));
    // The count has to rise by one as well, because HideSilent may already have left
    // playWhenDisabled false, and that old value would pass the last check.
    const int before = probe->disables;
    item->Hide();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(probe->disables, before + 1);
    EXPECT_FALSE(probe->playWhenDisabled);
}

// Opens the scene for a single hint. Each test adds its item, sets the timing fields and calls
// scene.End before Play.
class Items : public ::testing::Test {
protected:
    void SetUp() override { scene.Begin(); }
    QuietLog quiet;
    TestEngine t;
    HudScene scene{t};
};

TEST_F(Items, TypedTextAddsOneCharacterAtATime) {
    auto* item = scene.Form<Tutorial_TypeText>("Type", false);
    item->text = scene.Label(item);
    item->text->text = "ab中文";
    item->time = 0.1f;
    scene.End();
    item->Play();
    EXPECT_EQ(item->text->text, "");
    // Characters arrive at 0.1, 0.2, 0.3 and 0.4 s and are sampled at 0.15, 0.25 and so on.
    // Sampling midway keeps a frame of rounding from changing the result, and the repeated last
    // entry shows that typing stops at the end of the text.
    const char* expected[] = {"a", "ab", "ab中", "ab中文", "ab中文"};
    t.Frame(9);  // 0.15 s, then every 0.1 s
    for (const char* e : expected) {
        EXPECT_EQ(item->text->text, e);
        t.Frame(6);
    }
    // Playing again types the same text from the start.
    item->Play();
    EXPECT_EQ(item->text->text, "");
    t.Seconds(1);
    EXPECT_EQ(item->text->text, "ab中文");
}

TEST_F(Items, FullTimeSpreadsTheTextOverTheGivenTime) {
    auto* item = scene.Form<Tutorial_TypeText>("Type", false);
    item->text = scene.Label(item);
    item->text->text = "波次完成";
    item->time = 1.f;
    item->timeType = Tutorial_TypeText::TimeType::FullTime;
    scene.End();
    item->Play();
    // One second over four characters is 0.25 s each. Each of these characters takes three bytes
    // in UTF-8, so dividing by the byte count of 12 would give a far shorter step.
    EXPECT_FLOAT_EQ(item->CharInterval(), 0.25f);
    t.Frame(20);  // 0.33 s
    EXPECT_EQ(item->text->text, "波");
    t.Frame(30);  // 0.83 s
    EXPECT_EQ(item->text->text, "波次完");
    t.Frame(12);
    EXPECT_EQ(item->text->text, "波次完成");
}

TEST(TutorialText, SplitsUtf8IntoCharacters) {
    EXPECT_EQ(Tutorial_TypeText::SplitChars("a中b"), (std::vector<std::string>{"a", "中", "b"}));
    EXPECT_EQ(Tutorial_TypeText::SplitChars(""), std::vector<std::string>{});
    // The first byte announces a three-byte character but only one more follows; the cut-off rest
    // is kept as one piece.
    EXPECT_EQ(Tutorial_TypeText::SplitChars("\xE4\xB8"), std::vector<std::string>{"\xE4\xB8"});
}

TEST_F(Items, HoldToMoveRepeatsPressDragReleaseEveryCycle) {
    auto* item = scene.Form<Tutorial_HoldToMove>("Hold", false);
    item->hand = scene.Ui("Hand", item->transform())->GetComponent<engine::RectTransform>();
    item->hand->SetAnchoredPosition({100, 100});
    item->moveTime = 0.5f;
    item->pressTime = 0.25f;
    item->interval = 0.5f;
    scene.End();
    // The phases sampled below are press 0.25 s, drag 0.5 s, release 0.25 s, then the return and
    // the rest, which fill the remaining second.
    EXPECT_FLOAT_EQ(item->CycleSeconds(), 2.f);
    item->Play();
    auto at = [&] { return item->hand->anchoredPosition(); };
    auto scale = [&] { return item->hand->transform()->localScale().x; };
    EXPECT_EQ(at(), Vector2(100, 100));
    t.Frame(15);  // pressed
    EXPECT_NEAR(scale(), Tutorial_HoldToMove::kPressedScale, 1e-4f);
    EXPECT_EQ(at(), Vector2(100, 100));
    t.Frame(30);  // dragged
    EXPECT_NEAR(at().y, 400.f, 1e-3f);
    t.Frame(15);  // released at the end
    EXPECT_NEAR(scale(), 1.f, 1e-4f);
    EXPECT_NEAR(at().y, 400.f, 1e-3f);
    t.Frame(30);  // back at the start, resting
    EXPECT_NEAR(at().y, 100.f, 1e-3f);
    t.Frame(30 + 15 + 15);  // the next cycle has pressed and half dragged
    // Half of the 300-unit drag from y 100 gives 250. The drag averages 10 units a frame, so the
    // tolerance allows for about one frame of drift.
    EXPECT_NEAR(at().y, 250.f, 12.f);
    item->Hide();
    // One second is half a cycle, so a motion still running after Hide would show up as a changed
    // position.
    const Vector2 frozen = at();
    t.Seconds(1);
    EXPECT_EQ(at(), frozen);

    // Shown again after the hand was moved away while pressed at the start: it starts over from
    // its start place.
    item->Play();
    // Five frames are about 0.08 s, still inside the 0.25 s press, so the hand has not begun to
    // drag.
    t.Frame(5);
    EXPECT_EQ(at(), Vector2(100, 100));
    item->Hide();
    item->hand->SetAnchoredPosition({7, 7});
    item->Play();
    t.Frame(2);
    EXPECT_EQ(at(), Vector2(100, 100));
}

TEST_F(Items, SwipeSweepsAndFadesBack) {
    auto* item = scene.Form<Tutorial_Swipe>("Swipe", false);
    item->hand = scene.Ui("Hand", item->transform())->AddComponent<engine::Image>();
    item->moveTime = 0.5f;
    scene.End();
    item->Play();
    auto x = [&] { return item->hand->rectTransform()->anchoredPosition().x; };
    t.Frame(30);
    // The sweep covers 400 units in 0.5 s and the alpha is still full at its end. The fade takes
    // the next 0.5 s, so frame 45 finds it half gone and frame 60 finds the hand back at 0.
    EXPECT_NEAR(x(), 400.f, 1e-3f);
    EXPECT_FLOAT_EQ(item->hand->color.a, 1.f);
    t.Frame(15);
    EXPECT_NEAR(item->hand->color.a, 0.5f, 0.05f);
    t.Frame(15);
    EXPECT_NEAR(x(), 0.f, 1e-3f);
    t.Frame(15);
    EXPECT_NEAR(x(), 200.f, 15.f);  // sweeping again
}

TEST_F(Items, TapPressesThenRipplesTheCircle) {
    auto* item = scene.Form<Tutorial_TapToPlay>("Tap", false);
    item->hand = scene.Ui("Hand", item->transform())->GetComponent<engine::RectTransform>();
    item->circle = scene.Ui("Circle", item->transform())->AddComponent<engine::Image>();
    item->moveTime = 0.25f;
    item->interval = 0.5f;
    scene.End();
    item->Play();
    auto handScale = [&] { return item->hand->transform()->localScale().x; };
    auto circleScale = [&] { return item->circle->transform()->localScale().x; };
    EXPECT_EQ(circleScale(), 0.f);
    t.Frame(15);
    EXPECT_NEAR(handScale(), Tutorial_TapToPlay::kPressedScale, 1e-4f);
    // Frame 23 is 8 of 15 frames into the ripple, so an even ripple would have scale and alpha
    // both near one half. The loose limits leave room for easing.
    t.Frame(8);
    EXPECT_GT(circleScale(), 0.4f);
    EXPECT_LT(item->circle->color.a, 0.6f);
    t.Frame(7);
    EXPECT_NEAR(handScale(), 1.f, 1e-4f);
    EXPECT_NEAR(circleScale(), 1.f, 1e-4f);
    EXPECT_NEAR(item->circle->color.a, 0.f, 1e-4f);
    // Frame 61 is one frame into the second one-second cycle: the circle is back at zero size and
    // the hand has just begun to press.
    t.Frame(31);  // the next cycle
    EXPECT_EQ(circleScale(), 0.f);
    EXPECT_LT(handScale(), 1.f);
}

}  // namespace
