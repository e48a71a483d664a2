/*
 * Checks the settings panel, the loading label and the hidden control that clears the interface
 * after a long press. The panel tests build a scene, open or close the panel by button, call or
 * touch, and then count frames to follow its fade. The hold tests drive the simulated pointer and
 * look at which forms are still active. Saved toggles are read back from the shared record, and
 * haptics from the engine's own static state.
 */
#include <gtest/gtest.h>

#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/ui/AboutUI.h"
#include "game/ui/AntForm.h"
#include "game/ui/HideUI.h"
#include "game/ui/HudFixture.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/SettingsUI.h"

using engine::Haptics;
using hud_test::HudScene;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// Builds the panel in its closed state: three inactive, fully transparent buttons beside an active
// gear. Each test calls Build itself, so that it can pass a record.
class Settings : public ::testing::Test {
protected:
    void Build(const std::string& record = "") {
        scene.Begin(record);
        panel = scene.Form<SettingsUI>("SettingsUI");
        panel->soundOn = "sound_on";
        panel->soundOff = "sound_off";
        panel->vibrationOn = "vibration_on";
        panel->vibrationOff = "vibration_off";
        gear = scene.Ui("Gear", panel->transform());
        panel->settings = gear->AddComponent<engine::Image>();
        gearButton = gear->AddComponent<engine::Button>();
        panel->sound = scene.Ui("Sound", panel->transform())->AddComponent<engine::Image>();
        panel->vibration = scene.Ui("Vibration", panel->transform())->AddComponent<engine::Image>();
        panel->soundButton = MakeButton("SoundButton");
        panel->vibrationButton = MakeButton("VibrationButton");
        panel->aboutButton = MakeButton("AboutButton");
        about = scene.Form<Kelvo::UI::AboutUI>("AboutUI", false);
        scene.menu->aboutUI = about;
        scene.menu->settingsUI = panel;
        scene.End();
        // The panel is initialised in this frame, which loads the saved toggles and connects the
        // buttons.
        t.Frame();
    }
    engine::Button* MakeButton(const std::string& name) {
        auto* go = scene.Ui(name, panel->transform(), /*active=*/false);
        auto* image = go->AddComponent<engine::Image>();
        // Alpha 0 matches a closed panel. The uneven colour lets a test notice a fade that
        // overwrites more than the alpha.
        image->color = {0.2f, 0.4f, 0.6f, 0.f};
        return go->AddComponent<engine::Button>();
    }
    bool ButtonsActive() const {
        return panel->soundButton->gameObject()->activeSelf() && panel->vibrationButton->gameObject()->activeSelf() &&
               panel->aboutButton->gameObject()->activeSelf();
    }
    // Not simply the opposite of ButtonsActive: when only some of the buttons are active, both
    // functions return false.
    bool ButtonsInactive() const {
        return !panel->soundButton->gameObject()->activeSelf() && !panel->vibrationButton->gameObject()->activeSelf() &&
               !panel->aboutButton->gameObject()->activeSelf();
    }
    // The alpha of all five faded images, or -1 when they differ.
    float FadeAlpha() const {
        const float a = panel->sound->color.a;
        for (engine::Button* b : {panel->soundButton.get(), panel->vibrationButton.get(), panel->aboutButton.get()})
            if (b->GetComponent<engine::Image>()->color.a != a) return -1.f;
        return panel->vibration->color.a == a ? a : -1.f;
    }
    // Keeps the pointer down for 15 frames, a quarter of a second, so that the press counts as a
    // hold, then releases it and runs a frame to deliver the release.
    void StartHold() {
        engine::Input::PointerDown({800, 1500});
        t.Frame(15);
        engine::Input::PointerUp();
        t.Frame();
    }

    QuietLog quiet;
    TestEngine t;
    HudScene scene{t};
    SettingsUI* panel = nullptr;
    engine::GameObject* gear = nullptr;
    engine::Button* gearButton = nullptr;
    Kelvo::UI::AboutUI* about = nullptr;
};

TEST_F(Settings, InitShowsTheSavedTogglesAndSwitchesHaptics) {
    Build(R"({"Settings":{"SoundEnabled":{"Value":false},"VibrationEnabled":{"Value":false}}})");
    EXPECT_EQ(panel->sound->sprite, "sound_off");
    EXPECT_EQ(panel->vibration->sprite, "vibration_off");
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_FALSE(Haptics::Play(engine::HapticPattern::Light));
    // A refused pattern is not counted, so the counter moves to 1 only after vibration has been
    // switched on.
    EXPECT_EQ(Haptics::PlayedCount(), 0);
    panel->OnVibrationClick();
    EXPECT_TRUE(SLS::Data().Settings.VibrationEnabled.Value());
    EXPECT_EQ(panel->vibration->sprite, "vibration_on");
    EXPECT_TRUE(Haptics::Play(engine::HapticPattern::Heavy));
    EXPECT_EQ(Haptics::PlayedCount(), 1);
    panel->OnVibrationClick();
    EXPECT_FALSE(Haptics::enabled());
}

TEST_F(Settings, TogglingSoundTwiceRestoresTheSavedValueAndPicture) {
    Build();
    EXPECT_EQ(panel->sound->sprite, "sound_on");
    // The panel is closed and its buttons are inactive, so this one is activated by hand before it
    // is pressed.
    panel->soundButton->gameObject()->SetActive(true);
    ASSERT_TRUE(panel->soundButton->Click());  // the panel wired its own buttons
    EXPECT_FALSE(SLS::Data().Settings.SoundEnabled.Value());
    EXPECT_EQ(panel->sound->sprite, "sound_off");
    // Gives the save component time to write the changed record to the stored text.
    t.Seconds(2);
    // The toggle is a stored-value write: it reached the stored text.
    EXPECT_NE(engine::PlayerPrefs::GetString("Data").find(R"("SoundEnabled":{"Value":false})"), std::string::npos);
    panel->OnSoundClick();
    EXPECT_TRUE(SLS::Data().Settings.SoundEnabled.Value());
    EXPECT_EQ(panel->sound->sprite, "sound_on");
}

TEST_F(Settings, GearOpensAndClosesThePanelWithAFifthOfASecondFade) {
    Build();
    EXPECT_TRUE(ButtonsInactive());
    ASSERT_TRUE(gearButton->Click());
    EXPECT_TRUE(panel->settingsOpened);
    EXPECT_TRUE(ButtonsActive());
    // The click takes the first of 12 steps at once, since 0.2 s is 12 frames at 60 a second. Five
    // more frames make 6/12 = 0.5, and the last seven go past the end, where the alpha stops at
    // exactly 1.
    EXPECT_NEAR(FadeAlpha(), 1.f / 12.f, 1e-4f);  // one frame of 0.2 s
    t.Frame(5);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 1e-4f);
    t.Frame(7);
    EXPECT_EQ(FadeAlpha(), 1.f);
    EXPECT_FLOAT_EQ(panel->soundButton->GetComponent<engine::Image>()->color.r, 0.2f);  // colour kept

    panel->OnClickOnSettings();
    EXPECT_FALSE(panel->settingsOpened);
    t.Frame(5);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 1e-4f);
    // The buttons stay active while they fade out and are switched off only when the alpha reaches
    // 0.
    EXPECT_TRUE(ButtonsActive());
    t.Frame(7);
    EXPECT_EQ(FadeAlpha(), 0.f);
    EXPECT_TRUE(ButtonsInactive());
}

TEST_F(Settings, ANewToggleStopsAFadeHalfWay) {
    Build();
    panel->OnClickOnSettings();
    t.Frame(3);
    panel->OnClickOnSettings();  // close from the other end
    // The opening fade had reached 4/12. Closing does not continue from there but starts at full
    // alpha, and its first step leaves 11/12.
    EXPECT_NEAR(FadeAlpha(), 1.f - 1.f / 12.f, 1e-4f);
    t.Frame(12);
    // An opening fade still running would keep raising the alpha, so a settled 0 shows that it was
    // stopped.
    EXPECT_EQ(FadeAlpha(), 0.f);
    EXPECT_TRUE(ButtonsInactive());
}

TEST_F(Settings, StartingAHoldAnywhereClosesAnOpenPanel) {
    Build();
    // The same gesture on a closed panel must not open it, so closing on a hold is not a toggle.
    StartHold();  // closed: nothing happens
    EXPECT_FALSE(panel->settingsOpened);
    EXPECT_TRUE(ButtonsInactive());
    panel->OnClickOnSettings();
    t.Frame(15);
    ASSERT_EQ(FadeAlpha(), 1.f);
    StartHold();
    EXPECT_FALSE(panel->settingsOpened);
    t.Frame(15);
    EXPECT_TRUE(ButtonsInactive());
    panel->AutoHide();  // closed already
    EXPECT_FALSE(panel->settingsOpened);
}

TEST_F(Settings, HidingTheGearClosesThePanelButKeepsItsFlag) {
    Build();
    panel->OnClickOnSettings();
    t.Frame(15);
    panel->HideSettingsButton();
    EXPECT_FALSE(gear->activeSelf());
    // Hiding the gear closes the buttons without touching the flag, so the flag and the visible
    // state differ until the next press.
    EXPECT_TRUE(panel->settingsOpened);
    t.Frame(15);
    EXPECT_TRUE(ButtonsInactive());
    // The next press of the gear flips the flag and runs a closing fade on the closed panel.
    panel->ShowSettingsButton();
    EXPECT_TRUE(gear->activeSelf());
    panel->OnClickOnSettings();
    EXPECT_FALSE(panel->settingsOpened);
    EXPECT_TRUE(ButtonsInactive());
    // Long enough for the 0.2 s fade to finish. The buttons must stay inactive throughout,
    // although a fade is running.
    t.Frame(15);
    EXPECT_EQ(FadeAlpha(), 0.f);
    EXPECT_TRUE(ButtonsInactive());
}

// Build gives the about form to the menu and not to the panel, and creates it hidden, so only the
// button's handler can have shown it.
TEST_F(Settings, AboutButtonShowsTheAboutForm) {
    Build();
    panel->OnClickOnSettings();
    t.Frame();
    ASSERT_TRUE(panel->aboutButton->Click());
    EXPECT_TRUE(about->gameObject()->activeSelf());
}

TEST(LoadingLabel, CyclesThroughNoneToThreeDots) {
    QuietLog quiet;
    TestEngine t;
    auto* go = t.Create("Loading");
    auto* screen = go->AddComponent<LoadingScreen>();
    screen->text = t.Create("Label", go->transform())->AddComponent<engine::Text>();
    // Two changes a second, so each number of dots lasts 30 frames.
    screen->dotsSpeed = 2.f;
    const char* expected[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    // Starting a quarter of a second in puts each reading in the middle of a step, away from the
    // moment the text changes. The fifth reading, at 2.25 s, is back at no dots.
    t.Frame(15);  // 0.25 s, then every half second
    for (const char* e : expected) {
        EXPECT_EQ(screen->text->text, e);
        t.Frame(30);
    }
    screen->loadingText = "加载中";
    t.Frame();
    // Looks only at the start of the text, because the number of dots at this moment does not
    // matter here.
    EXPECT_EQ(screen->text->text.rfind("加载中", 0), 0u);
}

// Reuses the engine and scene of Settings but replaces its SetUp and does not call Build. The
// inherited panel, gear and about pointers stay null, so the panel helpers must not be used in
// these tests.
class HiddenControl : public Settings {
protected:
    void SetUp() override {
        scene.Begin();
        ant = scene.Form<AntForm>("AntForm");
        scene.menu->antUI = ant;
        level = scene.Form<Kelvo::UI::LevelUI>("LevelUI");
        scene.menu->levelUI = level;
        settingsObject = scene.Ui("SettingsUI");
        control = scene.Ui("HideUI");
        auto* rt = control->GetComponent<engine::RectTransform>();
        // Anchors and pivot share the top left corner, so the control is a 200 by 200 square in
        // that corner of the screen.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({200, 200});
        // Fully transparent, yet the control still receives the pointer, as the presses below
        // show.
        control->AddComponent<engine::Image>()->color = engine::Color::clear();
        hide = control->AddComponent<HideUI>();
        scene.End();
        t.Frame(2);
    }
    void PressControl() {
        // The pointer stays down after this helper returns, and a test that wants to end the press
        // has to call PointerUp itself.
        engine::Input::PointerDown(engine::UI::ScreenRect(*control->GetComponent<engine::RectTransform>()).center());
        t.Frame();
    }
    AntForm* ant = nullptr;
    Kelvo::UI::LevelUI* level = nullptr;
    engine::GameObject* settingsObject = nullptr;
    engine::GameObject* control = nullptr;
    HideUI* hide = nullptr;
};

TEST_F(HiddenControl, ReleasingBeforeThreeSecondsDoesNothing) {
    PressControl();
    EXPECT_TRUE(hide->pressing);
    t.Seconds(2.8);  // 2.9 s held in all
    engine::Input::PointerUp();
    t.Frame();
    EXPECT_FALSE(hide->pressing);
    // Waits well past the three-second mark, to show that the release cancelled the countdown and
    // did not merely hide the flag.
    t.Seconds(2);
    EXPECT_TRUE(ant->gameObject()->activeSelf());
    EXPECT_TRUE(level->gameObject()->activeSelf());
}

TEST_F(HiddenControl, HoldingThreeSecondsHidesTheInterfaceOncePerPress) {
    PressControl();
    t.Seconds(2.8);
    EXPECT_TRUE(ant->gameObject()->activeSelf());
    t.Seconds(0.3);
    EXPECT_FALSE(ant->gameObject()->activeSelf());
    EXPECT_FALSE(level->gameObject()->activeSelf());
    // The flag is cleared once the action has run, even though the pointer is still down.
    EXPECT_FALSE(hide->pressing);
    // Still held: showing the counter again does not hide it a second time.
    ant->Show();
    // Longer than a whole hold, so a countdown that started again under the same press would have
    // hidden the counter.
    t.Seconds(4);
    EXPECT_TRUE(ant->gameObject()->activeSelf());
}

// At time scale 0 game time stands still, so a hold measured in game time would never complete.
// The message line's timer does stop in that case.
TEST_F(HiddenControl, WallClockCountsEvenWhileTheGameIsPaused) {
    t.engine().SetTimeScale(0.f);
    PressControl();
    t.Seconds(3.1);
    EXPECT_FALSE(ant->gameObject()->activeSelf());
}

}  // namespace
