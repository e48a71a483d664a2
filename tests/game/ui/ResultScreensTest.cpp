// The win and lose screens and the small stage forms: what a show writes, what each button does,
// and the one-time coin tripling of the win screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/EndOfGame.h"
#include "game/app/GameC.h"
#include "game/app/State.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/LoseUI.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/StageDemoForm.h"
#include "game/ui/StageProgress.h"
#include "game/ui/StarsUI.h"
#include "game/ui/StartForm.h"
#include "game/ui/WinUI.h"

using engine::GameObject;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// The save component and an application controller that is kept from starting a level.
class Screens : public ::testing::Test {
protected:
    // Members are built in this order before the constructor body runs, so the engine exists by
    // the time Build uses it.
    QuietLog quiet;
    TestEngine t;
    GameC* app = nullptr;
    std::vector<LevelResult> ended;

    Screens() {
        Build([&] {
            t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
            app = t.Create("GameC")->AddComponent<GameC>();
            // Disabled while still inside the build, before EndBuild wakes the objects, so the
            // controller does not go on to start a level.
            app->SetEnabled(false);
        });
        // Every result the controller reports is collected here in order, so the tests can compare
        // the whole list and also catch a second report.
        app->OnLevelEnd.Subscribe(this, [this](LevelResult r) { ended.push_back(r); });
    }
    // Objects created by f are woken together at EndBuild, after f has filled in their references.
    // A component woken earlier would find them empty.
    template <class F>
    void Build(F&& f) {
        t.engine().BeginBuild();
        f();
        t.engine().EndBuild();
    }
    GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* g = t.Create(name, parent ? parent->transform() : nullptr);
        // Set before the caller adds components, so those on a hidden object are added while it is
        // already inactive.
        g->SetActive(active);
        return g;
    }
    engine::Text* Label(const std::string& name, GameObject* parent) {
        return Obj(name, parent)->AddComponent<engine::Text>();
    }
    GameData& Game() { return SLS::Data().Game; }
    // The cast gives null when the current state is of another kind, so the tests assert that it
    // is not null before they read the result.
    EndOfGame* Ending() const { return dynamic_cast<EndOfGame*>(State::CurState()); }
};

// A win screen with its three buttons, two labels and two effects, built on the hidden root it has
// before a level ends. The base constructor has already created the save component and the
// controller that the buttons act on.
class WinScreen : public Screens {
protected:
    WinUI* win = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* next = nullptr;
    engine::Button* reward = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::vector<engine::ParticleSystem*> effects;

    WinScreen() {
        Build([&] {
            GameObject* root = Obj("WinUI", nullptr, false);
            win = root->AddComponent<WinUI>();
            restart = Obj("Restart", root)->AddComponent<engine::Button>();
            next = Obj("Continue", root)->AddComponent<engine::Button>();
            GameObject* r = Obj("Reward", root);
            reward = r->AddComponent<engine::Button>();
            // The group sits on the reward button's own object, so its alpha dims that button and
            // not the rest of the screen.
            group = r->AddComponent<engine::CanvasGroup>();
            win->RestartButton = restart;
            win->ContinueButton = next;
            win->AdsRewardedButton = reward;
            win->AdsRewardedCanvas = group;
            win->CoinsPerLevel = Label("Coins", root);
            win->LevelText = Label("Level", root);
            for (int i = 0; i < 2; ++i) {
                auto* p = Obj("Effect" + std::to_string(i), root)->AddComponent<engine::ParticleSystem>();
                // Effects that started by themselves would make the isPlaying checks pass without
                // Show doing anything.
                p->playOnAwake = false;
                effects.push_back(p);
                win->effects.push_back(p);
            }
        });
        // Called by hand because the root is inactive, and only after every field has been
        // assigned, so that Init can connect the buttons.
        win->Init();
    }
};

// The label says "LEVEL", but its number is the saved wave, CurentWave, and not the Level value.
TEST_F(WinScreen, ShowingWritesTheWaveRearmsTheRewardAndPlaysTheEffects) {
    Game().CurentWave.SetValue(7);
    win->Show();
    EXPECT_TRUE(win->gameObject()->activeSelf());
    EXPECT_EQ(win->LevelText->text, "LEVEL 7");
    EXPECT_TRUE(reward->interactable);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    for (auto* e : effects) EXPECT_TRUE(e->isPlaying());
}

TEST_F(WinScreen, TheRewardButtonTriplesOnceAndIsUsableAgainAtTheNextShow) {
    win->obtainedCoins = 4;  // nothing in the game sets it; a value shows the arithmetic
    win->Show();
    EXPECT_TRUE(reward->Click());
    // The press multiplies the amount in place: 4 * 3 = 12.
    EXPECT_EQ(win->obtainedCoins, 12);
    EXPECT_EQ(win->CoinsPerLevel->text, "12");
    EXPECT_FALSE(reward->interactable);
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    // The button is no longer interactable, so Click reports false and its handler does not run.
    EXPECT_FALSE(reward->Click()) << "a second press is impossible";
    EXPECT_EQ(win->obtainedCoins, 12);

    win->Hide();
    win->Show();
    EXPECT_TRUE(reward->interactable);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(reward->Click());
    // Show makes the button usable again but keeps the amount, so the next press triples the
    // earlier result: 12 * 3 = 36.
    EXPECT_EQ(win->obtainedCoins, 36);
    EXPECT_TRUE(ended.empty()) << "the reward button shows no advertisement and ends nothing";
}

// Tripling zero leaves zero, and the press still writes the label.
TEST_F(WinScreen, ObtainedCoinsStayZeroWithoutAnyoneGivingThem) {
    win->Show();
    reward->Click();
    EXPECT_EQ(win->CoinsPerLevel->text, "0");
}

// One press has to do four things: raise OnClose once, hide the form, enter the end state with a
// win, and move the saved level on by one.
TEST_F(WinScreen, ContinueClosesAndEndsTheLevelAsWon) {
    int closes = 0;
    win->OnClose.Subscribe(this, [&](Kelvo::UI::UIForm*) { ++closes; });
    // Read before the press, so the check does not depend on the level a new record starts with.
    const int level = Game().Level.Value();
    win->Show();
    ASSERT_TRUE(next->Click());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(win->gameObject()->activeSelf());
    ASSERT_NE(Ending(), nullptr);
    EXPECT_EQ(Ending()->win, LevelResult::Win);
    // Comparing the whole list also proves that the controller reported the end exactly once.
    EXPECT_EQ(ended, std::vector<LevelResult>{LevelResult::Win});
    EXPECT_EQ(Game().Level.Value(), level + 1);
}

// Restarting ends the level through the same state as winning, but with the Restart result, which
// leaves the saved level number alone.
TEST_F(WinScreen, RestartClosesAndRestartsTheLevel) {
    const int level = Game().Level.Value();
    win->Show();
    ASSERT_TRUE(restart->Click());
    EXPECT_FALSE(win->gameObject()->activeSelf());
    ASSERT_NE(Ending(), nullptr);
    EXPECT_EQ(Ending()->win, LevelResult::Restart);
    EXPECT_EQ(ended, std::vector<LevelResult>{LevelResult::Restart});
    EXPECT_EQ(Game().Level.Value(), level);
}

TEST_F(Screens, LoseScreenShowsTheWaveNoCoinsNoStarsAndClosesWithItsButton) {
    LoseUI* lose = nullptr;
    Kelvo::UI::StarsUI* stars = nullptr;
    engine::Button* close = nullptr;
    Build([&] {
        GameObject* root = Obj("LoseUI", nullptr, false);
        lose = root->AddComponent<LoseUI>();
        close = Obj("Close", root)->AddComponent<engine::Button>();
        lose->CloseButton = close;
        lose->CoinsPerLevel = Label("Coins", root);
        lose->LevelText = Label("Level", root);
        GameObject* row = Obj("Stars", root);
        stars = row->AddComponent<Kelvo::UI::StarsUI>();
        stars->starIcon = "star";
        stars->starBackgroundIcon = "empty";
        for (int i = 0; i < 3; ++i) {
            auto* img = Obj("Star" + std::to_string(i), row)->AddComponent<engine::Image>();
            // The images start out filled, so finding "empty" later proves that Show rewrote all
            // three.
            img->sprite = "star";
            stars->stars.push_back(img);
        }
        lose->StarsUI = stars;
    });
    // The form's root is inactive, so Init is called directly, once its references are complete.
    lose->Init();
    Game().CurentWave.SetValue(5);
    lose->Show();
    EXPECT_EQ(lose->LevelText->text, "波次 5");
    EXPECT_EQ(lose->CoinsPerLevel->text, "0");
    // A lost level earns no stars, so each image gets the background icon.
    for (auto& s : stars->stars) EXPECT_EQ(s->sprite, "empty");

    int closes = 0;
    lose->OnClose.Subscribe(this, [&](Kelvo::UI::UIForm*) { ++closes; });
    ASSERT_TRUE(close->Click());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(lose->gameObject()->activeSelf());
}

// EndStage counts from one. EndStage(1) marks index 0 as done and puts index 1 in progress, and
// the last stage only marks itself.
TEST_F(Screens, StageProgressMarksStagesDoneAndTheNextInProgress) {
    StageProgress* strip = nullptr;
    std::vector<engine::Image*> images;
    Build([&] {
        GameObject* root = Obj("StageProgress", nullptr, false);
        strip = root->AddComponent<StageProgress>();
        for (int i = 0; i < 3; ++i) {
            images.push_back(Obj("Stage" + std::to_string(i), root)->AddComponent<engine::Image>());
            // The three names are the pictures for a waiting stage, the stage in progress and a
            // finished one, in that order.
            strip->stages.push_back({images.back(), "off", "on", "done"});
        }
    });
    // Reads the images again on each call, so every check sees the strip as it is at that moment.
    auto sprites = [&] {
        std::vector<std::string> out;
        for (auto* i : images) out.push_back(i->sprite);
        return out;
    };
    strip->Init();
    EXPECT_EQ(sprites(), (std::vector<std::string>{"on", "off", "off"}));
    strip->EndStage(1);
    EXPECT_EQ(sprites(), (std::vector<std::string>{"done", "on", "off"}));
    strip->EndStage(2);
    strip->EndStage(3);  // the last stage has no next one
    EXPECT_EQ(sprites(), (std::vector<std::string>{"done", "done", "done"}));
    strip->Reset();
    EXPECT_EQ(sprites(), (std::vector<std::string>{"on", "off", "off"}));
}

TEST_F(Screens, StageDemoFormResetsItsBarOnEveryShow) {
    StageDemoForm* form = nullptr;
    Kelvo::UI::ProgressBar* bar = nullptr;
    engine::Image* fill = nullptr;
    Build([&] {
        GameObject* root = Obj("StageDemo", nullptr, false);
        form = root->AddComponent<StageDemoForm>();
        GameObject* b = Obj("Bar", root);
        bar = b->AddComponent<Kelvo::UI::ProgressBar>();
        fill = b->AddComponent<engine::Image>();
        bar->bar = fill;
        form->ProgressBar = bar;
    });
    form->Init();
    // 3 of 4 fills the bar to 0.75. A value other than zero is needed here, or the reset done by
    // Show would not be visible.
    bar->SetProgress(3, 4);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    form->Show();
    EXPECT_TRUE(form->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
}

TEST_F(Screens, StartFormShowsTheSavedWaveForItsShowTime) {
    StartForm* form = nullptr;
    GameObject* panel = nullptr;
    Build([&] {
        GameObject* root = Obj("Start", nullptr, false);
        form = root->AddComponent<StartForm>();
        panel = Obj("LevelPanel", root, false);
        form->levelPanel = panel;
        form->levelText = Label("LevelText", panel);
        form->textShowTime = 1.5f;
    });
    form->Init();
    // Init itself reveals the panel, which was created hidden.
    EXPECT_TRUE(panel->activeSelf());
    // Changed after Init, so the text can only be right if Show reads the saved wave itself.
    Game().CurentWave.SetValue(3);
    form->Show();
    EXPECT_EQ(form->levelText->text, "3");
    // The checks lie on both sides of the 1.5 s show time: visible at 1.4 s, hidden at 1.6 s.
    t.Seconds(1.4);
    EXPECT_TRUE(panel->activeSelf());
    t.Seconds(0.2);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
