/*
 * Builds a MenuUI with a mask, a splash and three forms, then checks what Init shows and what
 * HideUI hides.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "engine/ui/Image.h"
#include "game/app/MenuUI.h"
#include "game/ui/AboutUI.h"
#include "game/ui/ActiveSplashUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/SplashUI.h"

using testing_support::TestEngine;

TEST(MenuUI, InitCoversTheScreenAndInitialisesItsFormsHideUIHidesThem) {
    TestEngine t;
    // The references are assigned after MenuUI has been added, yet the mask has to be found
    // switched off once the build ends. The bracket holds the creation callbacks back until the
    // fields are set.
    t.engine().BeginBuild();
    auto* menu = t.Create("Canvas")->AddComponent<MenuUI>();
    engine::GameObject* mask = t.Create("iPhoneMask");
    menu->iPhoneMask = mask;
    auto* splash = t.Create("Splash")->AddComponent<Kelvo::UI::ActiveSplashUI>();
    splash->Image = splash->gameObject()->AddComponent<engine::Image>();
    // Starts inactive, so that finding it active later proves that Init switched it on.
    splash->gameObject()->SetActive(false);
    menu->activeSlashUI = splash;
    auto* level = t.Create("LevelUI")->AddComponent<Kelvo::UI::LevelUI>();
    level->AutoHideOnInit = true;
    menu->levelUI = level;
    auto* about = t.Create("AboutUI")->AddComponent<Kelvo::UI::AboutUI>();
    about->AutoHideOnInit = true;
    menu->aboutUI = about;
    auto* still = t.Create("SplashUI")->AddComponent<Kelvo::UI::SplashUI>();
    still->AutoHideOnInit = true;
    menu->splashUI = still;
    t.engine().EndBuild();

    EXPECT_EQ(MenuUI::Instance(), menu);
    EXPECT_FALSE(mask->activeSelf());  // deactivated on creation
    menu->Init();
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_EQ(splash->Image->color.a, 1.f);
    EXPECT_FALSE(level->gameObject()->activeSelf());
    EXPECT_FALSE(about->gameObject()->activeSelf());
    EXPECT_FALSE(still->gameObject()->activeSelf());
    // HUD classes not built yet are simply absent from the root.
    EXPECT_EQ(menu->WinForm(), nullptr);
    EXPECT_EQ(menu->StagesForm(), nullptr);

    // Init has left this form hidden. Without showing it again the check after HideUI would pass
    // even if HideUI did nothing.
    level->gameObject()->SetActive(true);
    menu->HideUI();
    EXPECT_FALSE(level->gameObject()->activeSelf());
}
