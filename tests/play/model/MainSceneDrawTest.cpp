// What the window draws of the main scene's header, about form, reception offer and stage track:
// the draw list read from the running game holds each control's picture and caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "content/MainScene.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/MenuUI.h"
#include "game/ui/AboutUI.h"
#include "game/ui/LevelUI.h"
#include "game/world/ReceptionPanel.h"
#include "model/UiView.h"

namespace {

using play::UiDraw;
using play::UiView;

const UiDraw* Find(const std::vector<UiDraw>& draws, const std::string& path, UiDraw::Kind kind) {
    for (const UiDraw& d : draws)
        if (d.path == path && d.kind == kind) return &d;
    return nullptr;
}

TEST(MainSceneDraw, HeaderAboutFormReceptionOfferAndBossMarkAreDrawn) {
    testing_support::QuietLog quiet;
    testing_support::TestEngine t;
    // Stage 3 (three waves): the boss mark shows on the third slot.
    engine::PlayerPrefs::SetString("Data", R"({"Game":{"CurentWave":{"Value":3},"Tutor":{"Value":false}}})");
    MainScene::RegisterAll();
    t.engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
    t.Seconds(1.0);
    MenuUI* menu = MenuUI::Instance();
    ASSERT_TRUE(menu && menu->levelUI && menu->aboutUI && menu->ReceptionPanel);
    menu->levelUI->Show();
    menu->aboutUI->Show();
    menu->ReceptionPanel->Show();
    t.Frame();
    const auto draws = UiView::Collect();

    struct Expect {
        std::string path;
        UiDraw::Kind kind;
        std::string content;  // sprite or text; empty: any
    };
    using K = UiDraw::Kind;
    const Expect expected[] = {
        {"Canvas/LevelUI", K::Image, ""},
        {"Canvas/LevelUI/LevelText", K::Text, "波次 4"},
        {"Canvas/LevelUI/Restart", K::Image, "button"},
        {"Canvas/LevelUI/Restart/Caption", K::Text, ""},
        {"Canvas/AboutUI", K::Image, ""},
        {"Canvas/AboutUI/Title", K::Text, ""},
        {"Canvas/AboutUI/PrivacyPolicy", K::Image, "button"},
        {"Canvas/AboutUI/PrivacyPolicy/Caption", K::Text, ""},
        {"Canvas/AboutUI/TermsOfUse", K::Image, "button"},
        {"Canvas/AboutUI/TermsOfUse/Caption", K::Text, ""},
        {"Canvas/AboutUI/Close", K::Image, "button"},
        {"Canvas/AboutUI/Close/Caption", K::Text, ""},
        {"Canvas/ReceptionPanel/GetPotion", K::Image, "button"},
        {"Canvas/Stages/Icon2/Boss", K::Image, "stage_boss"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.path);
        const UiDraw* d = Find(draws, e.path, e.kind);
        ASSERT_NE(d, nullptr) << "not drawn";
        EXPECT_GT(d->width(), 20.f);
        EXPECT_GT(d->height(), 20.f);
        if (e.kind == K::Text) {
            EXPECT_FALSE(d->text.empty());
            if (!e.content.empty()) {
                EXPECT_EQ(d->text, e.content);
            }
        } else if (!e.content.empty()) {
            EXPECT_EQ(d->sprite, e.content);
        }
    }
    // The fourth slot is not part of a three-wave stage.
    EXPECT_EQ(Find(draws, "Canvas/Stages/Icon3/Boss", K::Image), nullptr);
    // The about form is drawn over the settings panel it is opened from.
    size_t about = draws.size(), gear = draws.size();
    for (size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].path == "Canvas/AboutUI") about = i;
        if (draws[i].path == "Canvas/SettingsUI/Settings") gear = i;
    }
    ASSERT_LT(gear, draws.size());
    EXPECT_GT(about, gear);
    engine::Application::Quit();
}

}  // namespace
