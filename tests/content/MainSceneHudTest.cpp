// The HUD as the main scene builds it: the counters follow the saved record from start-up on, and
// the message line, pointer, flash, settings panel and tutorial are wired into the UI root.
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "content/MainScene.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/MenuUI.h"
#include "game/save/SLS.h"
#include "engine/ui/Image.h"
#include "game/ui/AntForm.h"
#include "game/ui/BronForm.h"
#include "game/ui/Arrow.h"
#include "game/ui/CoinForm.h"
#include "game/ui/CrabForm.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/Resurses.h"
#include "game/ui/ScorpionForm.h"
#include "game/ui/SetDamag.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TutorialController.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

class MainSceneHudBoot : public ::testing::Test {
protected:
    void Boot(const std::string& record) {
        engine::PlayerPrefs::SetString("Data", record);
        MainScene::RegisterAll();
        t.engine().LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
        t.Seconds(0.5);
        menu = MenuUI::Instance();
        ASSERT_NE(menu, nullptr);
    }
    static std::string Count(const ResourceCounterForm* form) { return form->coinsCount->text; }

    QuietLog quiet;
    TestEngine t;
    MenuUI* menu = nullptr;
};

TEST_F(MainSceneHudBoot, CountersKeepInStepWithTheSavedRecord) {
    Boot(R"({"Game":{"Ant":{"Value":4},"Crab":{"Value":2},"Coins":{"Value":30},"OpenRes":[true,false,true,false]}})");
    ASSERT_TRUE(menu->antUI && menu->scorpionUI && menu->crabUI && menu->bronUI && menu->coinsUI);
    EXPECT_EQ(Count(menu->antUI.get()), "4");
    EXPECT_EQ(Count(menu->crabUI.get()), "2");
    EXPECT_EQ(Count(menu->coinsUI.get()), "30");
    EXPECT_TRUE(menu->antUI->gameObject()->activeSelf());
    EXPECT_FALSE(menu->scorpionUI->gameObject()->activeSelf());
    EXPECT_TRUE(menu->crabUI->gameObject()->activeSelf());
    EXPECT_FALSE(menu->bronUI->gameObject()->activeSelf());

    ASSERT_TRUE(menu->Resurses);
    menu->Resurses->Add(ResType::Coin, 7);
    menu->Resurses->Add(ResType::Ant, 1);
    EXPECT_EQ(Count(menu->coinsUI.get()), "37");
    EXPECT_EQ(Count(menu->antUI.get()), "5");
    SLS::Data().Game.Scprpion.SetValue(11);
    EXPECT_EQ(Count(menu->scorpionUI.get()), "11");
    t.Seconds(2);
    EXPECT_NE(engine::PlayerPrefs::GetString("Data").find(R"("Coins":{"Value":37})"), std::string::npos);
}

TEST_F(MainSceneHudBoot, FeedbackAndPanelsAreWiredIntoTheUiRoot) {
    // A tutorial step without a pointer goal: the default level sets none at step 10.
    Boot(R"({"Game":{"TutorialStep":{"Value":10}}})");
    ASSERT_TRUE(menu->InformationMassage && menu->Arrow && menu->SetDamag && menu->settingsUI && menu->Tutorial);
    EXPECT_FALSE(menu->InformationMassage->gameObject()->activeSelf());
    menu->InformationMassage->gameObject()->SetActive(true);
    menu->InformationMassage->Show("打开大门");
    EXPECT_EQ(menu->InformationMassage->text->text, "打开大门");
    t.Seconds(4.2);
    EXPECT_FALSE(menu->InformationMassage->gameObject()->activeSelf());
    // The pointer waits hidden until a goal is set, with its extent taken from the canvas.
    EXPECT_FALSE(menu->Arrow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(menu->Arrow->extent.y, Arrow::kBottomMargin);
    EXPECT_GT(menu->Arrow->extent.width, 0.f);
    menu->SetDamag->Damag();
    t.Frame(5);
    EXPECT_GT(menu->SetDamag->Image->color.a, 0.2f);
    // The tutorial hint of the first level is showing.
    ASSERT_FALSE(menu->Tutorial->tutorialItems.empty());
    EXPECT_TRUE(menu->Tutorial->tutorialItems[0]->gameObject()->activeSelf());
    menu->settingsUI->OnClickOnSettings();
    t.Frame(15);
    EXPECT_TRUE(menu->settingsUI->soundButton->gameObject()->activeSelf());
    menu->HideUI();
    EXPECT_FALSE(menu->settingsUI->gameObject()->activeSelf());
    EXPECT_FALSE(menu->Tutorial->tutorialItems[0]->gameObject()->activeSelf());
}

}  // namespace
