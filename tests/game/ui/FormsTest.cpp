/*
 * Drives the game's UI forms through an engine whose frames the tests advance by hand. One part
 * checks the shared form lifecycle: the virtual steps, the events around them and the blocking of
 * game input. The rest checks single widgets by calling them, running frames where they animate,
 * and reading back sprites, text, fill or alpha. Timed checks rely on a frame being 1/60 s, so
 * changing a fade or pulse duration means recomputing the expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/InputController.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/AboutUI.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SlowMotionUI.h"
#include "game/ui/StarsUI.h"

using namespace Kelvo::UI;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {
// Writes each virtual step to the journal so that its order relative to the events can be
// compared. The pointer is not checked, so journal must be assigned before Init. Show and hide go
// on to the base class, which does the actual work.
struct Recording : UIForm {
    std::vector<std::string>* journal = nullptr;
    void InitInternal() override { journal->push_back("init"); }
    void ShowInternal() override {
        journal->push_back("show");
        UIForm::ShowInternal();
    }
    void HideInternal() override {
        journal->push_back("hide");
        UIForm::HideInternal();
    }
};

// The journal is declared before the engine and so is destroyed after it, which keeps the pointer
// held by a Recording form valid during teardown.
class Forms : public ::testing::Test {
protected:
    QuietLog quiet;
    std::vector<std::string> journal;
    TestEngine t;
    template <class T>
    T* Make(const std::string& name) {
        return t.Create(name)->AddComponent<T>();
    }
};
}  // namespace

TEST_F(Forms, LifecycleEventsAndTheGameInputSwitch) {
    auto* input = Make<InputController>("Input");
    auto* form = Make<Recording>("Form");
    form->journal = &journal;
    form->AutoHideOnInit = true;
    form->BlockGameInput = true;
    // The first argument identifies the subscriber; the same pointer is what Unsubscribe takes
    // further down.
    form->OnShow.Subscribe(this, [this](UIForm*) { journal.push_back("OnShow"); });
    form->Init();
    EXPECT_FALSE(form->gameObject()->activeSelf());  // hidden silently
    EXPECT_TRUE(input->Interactable());
    form->Show();
    EXPECT_FALSE(input->Interactable());
    // A subscriber that leaves during OnClose is not called on the next close.
    int closes = 0;
    form->OnClose.Subscribe(this, [&](UIForm* f) {
        ++closes;
        EXPECT_FALSE(f->gameObject()->activeSelf());  // raised after hiding
        f->OnClose.Unsubscribe(this);
    });
    form->Close();
    form->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(input->Interactable());
    // The second Close still runs the hide step on an already hidden form, hence two "hide"
    // entries. The automatic hide during Init left none, and OnShow follows the show step.
    EXPECT_EQ(journal, (std::vector<std::string>{"init", "show", "OnShow", "hide", "hide"}));
    // Hide on a blocking form gives input back even when it was never shown.
    input->SetInteractable(false);
    form->Hide();
    EXPECT_TRUE(input->Interactable());
    form->HideSilent();
    // Five entries from before plus one from Hide make six; HideSilent adds nothing.
    EXPECT_EQ(journal.size(), 6u);  // no virtual step
}

TEST_F(Forms, ActiveSplashFadesInOverOneSecondThenReports) {
    auto* splash = Make<ActiveSplashUI>("Splash");
    splash->Image = splash->gameObject()->AddComponent<engine::Image>();
    splash->Init();
    int finished = 0;
    splash->onFadeFinish.Subscribe(this, [&] { ++finished; });
    splash->Hide();  // inactive? no: it is active, so this fades out
    t.Seconds(1.1);
    EXPECT_FALSE(splash->gameObject()->activeSelf());
    // The fade-out raises onFadeFinish as well, so a subscriber cannot tell from the event alone
    // which direction ended.
    EXPECT_EQ(finished, 1);
    splash->Hide();  // inactive: nothing happens
    t.Seconds(1.1);
    EXPECT_EQ(finished, 1);

    splash->Show();
    EXPECT_EQ(splash->Image->color.a, 0.f);
    EXPECT_EQ(splash->color.r, 0.f);  // opaque black from Init
    t.Frame(30);
    // 30 frames are half of the one-second fade, so alpha is about 0.5.
    EXPECT_NEAR(splash->Image->color.a, 0.5f, 0.02f);
    // This makes 59 frames, one short of the full second, so the event must not have fired yet.
    t.Frame(29);
    EXPECT_EQ(finished, 1);
    t.Frame(1);  // 60 frames of 1/60 s
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(splash->Image->color.a, 1.f);

    splash->ShowInstant();
    EXPECT_EQ(splash->Image->color.a, 1.f);
    // Waiting well past a fade's length shows that ShowInstant starts none: the count stays at 2.
    t.Seconds(2);
    EXPECT_EQ(finished, 2);
}

TEST_F(Forms, StarsFollowTheRatioThresholds) {
    auto* row = Make<StarsUI>("Stars");
    row->starIcon = "star";
    row->starBackgroundIcon = "empty";
    for (int i = 0; i < 3; ++i) row->stars.push_back(t.Create("s")->AddComponent<engine::Image>());
    struct Case {
        int value, max;
        const char* sprites;
    };
    // The cases bracket the thresholds. 6/10 lights one star and 7/10 two, so the second needs a
    // ratio above 0.6 and at most 0.7; 9/10 still gives two, so the third needs more than 0.9.
    // Even 0/10 keeps the first star lit.
    for (Case c : {Case{9, 10, "SSE"}, Case{10, 10, "SSS"}, Case{0, 10, "SEE"}, Case{7, 10, "SSE"}, Case{6, 10, "SEE"}}) {
        row->SetCountExt(c.value, c.max);
        std::string got;
        for (auto& s : row->stars) got += s->sprite == "star" ? 'S' : 'E';
        EXPECT_EQ(got, c.sprites) << c.value << "/" << c.max;
    }
}

TEST_F(Forms, ProgressBarFillAndText) {
    auto* bar = Make<ProgressBar>("Bar");
    bar->bar = bar->gameObject()->AddComponent<engine::Image>();
    bar->text = t.Create("Label")->AddComponent<engine::Text>();
    bar->Init();
    EXPECT_EQ(bar->bar->fillAmount(), 0.f);
    // Init already writes the text, using the default format, which pads the number on the left.
    EXPECT_EQ(bar->text->text, "       0.00%");
    bar->SetProgress(3, 4);
    EXPECT_EQ(bar->bar->fillAmount(), 0.75f);
    // With two arguments the format receives the raw value and maximum, here 3 and 4. With one
    // argument, below, it receives a percentage, so 0.5 prints as 50.
    bar->format = "{0}/{1}";
    bar->SetProgress(3, 4);
    EXPECT_EQ(bar->text->text, "3/4");
    bar->format = "{0:F0}%";
    bar->SetProgress(0.5f);
    EXPECT_EQ(bar->text->text, "50%");
    bar->Reset();
    EXPECT_EQ(bar->bar->fillAmount(), 0.f);
}

TEST_F(Forms, LevelHeaderShowsTheWaveFromOne) {
    t.engine().BeginBuild();
    t.Create("SaveLoadSystem")->AddComponent<SaveLoadSystem>();
    t.engine().EndBuild();
    // The stored wave counts from zero, so 3 is shown as 4. The save system must have been built
    // first, since SLS::Data() is used here.
    SLS::Data().Game.CurentWave.SetValue(3);
    auto* header = Make<LevelUI>("LevelUI");
    header->levelText = t.Create("Text")->AddComponent<engine::Text>();
    header->Show();
    EXPECT_EQ(header->levelText->text, "波次 4");
}

TEST_F(Forms, CloseAndAboutButtons) {
    auto& settings = t.engine().system<engine::Settings>();
    settings.Set(AboutUI::kPrivacyPolicySetting, "https://example.org/privacy");
    auto* about = Make<AboutUI>("About");
    about->CloseButton = t.Create("Close")->AddComponent<engine::Button>();
    about->PPButton = t.Create("PP")->AddComponent<engine::Button>();
    about->TUButton = t.Create("TU")->AddComponent<engine::Button>();
    about->Init();
    int closed = 0;
    about->OnClose.Subscribe(this, [&](UIForm*) { ++closed; });
    about->PPButton->Click();
    EXPECT_EQ(engine::Application::openedURLs(), (std::vector<std::string>{"https://example.org/privacy"}));
    about->TUButton->Click();  // no address set: nothing opens
    EXPECT_EQ(engine::Application::openedURLs().size(), 1u);
    about->CloseButton->Click();
    // The button goes through the same path as Close: the form is hidden and OnClose is raised
    // once.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(about->gameObject()->activeSelf());
}

TEST_F(Forms, SlowMotionFrameFadesInPulsesAndFadesOut) {
    auto* slow = Make<SlowMotionUI>("Slow");
    slow->Frame = slow->gameObject()->AddComponent<engine::Image>();
    // Starting inactive shows that Show itself activates the object.
    slow->gameObject()->SetActive(false);
    slow->Show();
    EXPECT_TRUE(slow->show);
    EXPECT_EQ(slow->Frame->color.a, 0.f);
    t.Seconds(0.25);
    // Alpha rises by one per second up to 0.5, so a quarter of a second gives 0.25.
    EXPECT_NEAR(slow->Frame->color.a, 0.25f, 0.02f);
    t.Seconds(0.27);  // fade-in done: the pulse starts at 0.5 going down
    EXPECT_NEAR(slow->Frame->color.a, 0.5f, 0.02f);
    t.Seconds(0.5);
    // The pulse moves between 0.5 and 0.3, taking one second each way. Half a second down gives
    // 0.4, a full second 0.3, and half a second back up 0.4 again. The 0.02 tolerance absorbs the
    // small overshoot past the fade-in.
    EXPECT_NEAR(slow->Frame->color.a, 0.4f, 0.02f);
    t.Seconds(0.5);
    EXPECT_NEAR(slow->Frame->color.a, 0.3f, 0.02f);
    t.Seconds(0.5);
    EXPECT_NEAR(slow->Frame->color.a, 0.4f, 0.02f);
    slow->Hide();
    // Hide only starts the fade-out; the object stays active until the fade has ended, or there
    // would be nothing left to draw.
    EXPECT_TRUE(slow->gameObject()->activeSelf());
    t.Seconds(0.5);
    EXPECT_FALSE(slow->gameObject()->activeSelf());
    // Shown again while fading out: the new run replaces the old one and the frame stays.
    slow->Show();
    t.Seconds(0.7);
    slow->Hide();
    // Two frames are 1/30 s, far too short for the fade-out to finish, so Show interrupts it
    // midway.
    t.Frame(2);
    slow->Show();
    t.Seconds(2);
    EXPECT_TRUE(slow->gameObject()->activeSelf());
    // 0.3 is the bottom of the pulse, and the small margin allows for float rounding. A surviving
    // fade-out would have taken alpha below it or deactivated the object within these two seconds.
    EXPECT_GE(slow->Frame->color.a, 0.3f - 1e-4f);
}
