// The main scene's header, about form and stage track as a player meets them: each control has a
// rectangle on screen with its picture and caption, and a tap at its centre, delivered through the
// interface system as the window delivers a click, does what the control is for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/TestEngine.h"
#include "content/MainScene.h"
#include "content/MenuPanels.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModel.h"
#include "game/app/EndOfGame.h"
#include "game/app/GameC.h"
#include "game/app/GamePlaingState.h"
#include "game/app/InputController.h"
#include "game/app/MenuUI.h"
#include "game/app/State.h"
#include "game/save/SLS.h"
#include "game/ui/AboutUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/StageIcon.h"
#include "game/ui/Stages.h"

using engine::GameObject;
using engine::RectTransform;
using engine::UI;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

constexpr const char* kMidGame =
    R"({"Game":{"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},"MakeBottels":{"Value":3}}})";

class MainSceneForms : public ::testing::Test {
protected:
    void Boot(const std::string& record) {
        engine::PlayerPrefs::SetString("Data", record);
        MainScene::RegisterAll();
        t.engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
        t.Seconds(1.0);
        menu = MenuUI::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(GameC::Instance(), nullptr);
        ASSERT_TRUE(GameC::Instance()->GameScene) << "the level has loaded";
    }

    // What a player sees of a control: shown, inside the screen, with its picture drawn and, for a
    // button, its caption written on it.
    static void ExpectOnScreen(GameObject* go, bool captioned) {
        ASSERT_NE(go, nullptr);
        SCOPED_TRACE(go->name);
        EXPECT_TRUE(go->activeInHierarchy());
        auto* rt = go->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr);
        const engine::Rect r = UI::ScreenRect(*rt);
        const engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
        EXPECT_GT(r.width, 20.f);
        EXPECT_GT(r.height, 20.f);
        EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max())) << "wholly on screen";
        auto* picture = go->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->drawnColor().a, 0.5f);
        if (captioned) {
            auto* caption = UI::FindChild(go, "Caption");
            ASSERT_NE(caption, nullptr);
            EXPECT_FALSE(caption->GetComponent<engine::Text>()->text.empty());
        }
    }

    // Taps the centre of the control as the window does with a click, and lets the interface
    // system deliver it.
    bool Tap(const std::string& form, const std::string& path) {
        GameObject* go = UI::FindChild(UI::FindObject(form), path);
        auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rt || !UI::TapOn(*rt)) return false;
        t.Frame(2);
        return true;
    }

    QuietLog quiet;
    TestEngine t;
    MenuUI* menu = nullptr;
};

TEST_F(MainSceneForms, TheHeadersRestartButtonRestartsTheSameLevel) {
    Boot(kMidGame);
    ASSERT_TRUE(menu->levelUI);
    EXPECT_FALSE(menu->levelUI->gameObject()->activeSelf()) << "hidden until the base or a transformation shows it";
    menu->levelUI->Show();
    t.Frame();
    EXPECT_EQ(menu->levelUI->levelText->text, "波次 1");
    ExpectOnScreen(menu->levelUI->gameObject(), false);
    ExpectOnScreen(UI::FindChild(menu->levelUI->gameObject(), "Restart"), true);
    ASSERT_NE(dynamic_cast<GamePlaingState*>(State::CurState()), nullptr);
    const int level = SLS::Data().Game.Level.Value();

    engine::LogCapture log;
    ASSERT_TRUE(Tap("LevelUI", "Restart"));
    EXPECT_EQ(log.Count("LevelUI - Restart"), 1);
    EXPECT_NE(dynamic_cast<EndOfGame*>(State::CurState()), nullptr) << "the level ends as a restart";
    // The splash fades in, the level unloads and the same level loads again.
    t.Seconds(3.0);
    EXPECT_NE(dynamic_cast<GamePlaingState*>(State::CurState()), nullptr);
    EXPECT_TRUE(log.Contains("LevelManager - LoadLevel " + std::to_string(level)));
    EXPECT_EQ(SLS::Data().Game.Level.Value(), level) << "a restart does not count as a won level";
    ASSERT_TRUE(GameC::Instance()->GameScene);

    // The autoplay bot and tests reach the same button by name.
    EXPECT_TRUE(UI::Click("LevelUI", "Restart"));
    EXPECT_NE(dynamic_cast<EndOfGame*>(State::CurState()), nullptr);
}

TEST_F(MainSceneForms, TheAboutFormOpensFromTheSettingsOpensItsPagesAndClosesGivingTouchBack) {
    auto& settings = t.engine().system<engine::Settings>();
    settings.Set(Kelvo::UI::AboutUI::kPrivacyPolicySetting, "https://example.org/privacy");
    settings.Set(Kelvo::UI::AboutUI::kTermsOfUseSetting, "https://example.org/terms");
    Boot(kMidGame);
    ASSERT_TRUE(menu->aboutUI);
    InputController* input = InputController::Instance();
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(menu->aboutUI->gameObject()->activeSelf());

    // The gear opens the settings panel; its about button opens the form.
    ASSERT_TRUE(Tap("SettingsUI", "Settings"));
    t.Seconds(0.3);
    ASSERT_TRUE(Tap("SettingsUI", "AboutButton"));
    GameObject* about = menu->aboutUI->gameObject();
    ASSERT_TRUE(about->activeInHierarchy());
    EXPECT_FALSE(input->Interactable()) << "the form holds the game's touch input while it is up";
    ExpectOnScreen(about, false);
    auto* title = UI::FindChild(about, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->GetComponent<engine::Text>()->text.empty());
    for (const char* button : {"PrivacyPolicy", "TermsOfUse", "Close"}) ExpectOnScreen(UI::FindChild(about, button), true);

    auto opened = [] { return engine::Application::openedURLs(); };
    ASSERT_TRUE(Tap("AboutUI", "PrivacyPolicy"));
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back(), "https://example.org/privacy");
    ASSERT_TRUE(Tap("AboutUI", "TermsOfUse"));
    EXPECT_EQ(opened().back(), "https://example.org/terms");
    EXPECT_TRUE(about->activeSelf()) << "the pages open in the browser; the form stays";

    ASSERT_TRUE(Tap("AboutUI", "Close"));
    EXPECT_FALSE(about->activeSelf());
    EXPECT_TRUE(input->Interactable()) << "closing gives the touch input back";
    // Opened again, it closes again.
    menu->settingsUI->OnAboutClick();
    EXPECT_TRUE(about->activeSelf());
    EXPECT_FALSE(input->Interactable());
    EXPECT_TRUE(UI::Click("AboutUI", "Close"));
    EXPECT_FALSE(about->activeSelf());
    EXPECT_TRUE(input->Interactable());
}

// The stage track on the saved wave: which slot's boss mark a player sees (the track shows with the
// wave header).
TEST(MainSceneStageTrack, TheBossMarkSitsOnTheThirdSlotAndMovesToTheFourthForFourWaveStages) {
    struct Case {
        const char* what;
        std::string game;  // fields of the saved "Game" record
        int bossSlot;      // -1: no mark shows
        int slots;         // slots shown
    };
    const std::string fourWaves = R"("WaveCounts":[1,4,3,3,3,3,1,2,3,3,3,3,1,2,3,3,3,3],)";
    const Case cases[] = {
        {"stage 1, one wave", R"("CurentWave":{"Value":0})", -1, 1},
        {"stage 2, two waves", R"("CurentWave":{"Value":2})", -1, 2},
        {"stage 3, three waves", R"("CurentWave":{"Value":3})", 2, 3},
        {"stage 4, three waves, its last", R"("CurentWave":{"Value":8})", 2, 3},
        {"a four-wave stage", fourWaves + R"("CurentWave":{"Value":2})", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuietLog quiet;
        TestEngine t;
        engine::PlayerPrefs::SetString("Data", R"({"Game":{)" + c.game + "}}");
        MainScene::RegisterAll();
        t.engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
        t.Seconds(0.5);
        MenuUI* menu = MenuUI::Instance();
        ASSERT_TRUE(menu && menu->Stages && menu->levelUI);
        menu->levelUI->Show();
        t.Frame();
        const auto& icons = menu->Stages->icons;
        ASSERT_EQ(icons.size(), static_cast<size_t>(MenuPanels::kStageIcons));
        int shownSlots = 0;
        for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
            shownSlots += icons[static_cast<size_t>(i)]->gameObject()->activeInHierarchy() ? 1 : 0;
            GameObject* mark = icons[static_cast<size_t>(i)]->Boss.get();
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->activeInHierarchy(), i == c.bossSlot) << "slot " << i;
            if (i == c.bossSlot) {
                EXPECT_EQ(mark->GetComponent<engine::Image>()->sprite, "stage_boss");
            }
        }
        EXPECT_EQ(shownSlots, c.slots);
        engine::Application::Quit();
    }
}

}  // namespace
