// The death panel's revive offer (with and without an advertisement ready, the game paused under
// it) and the wave panel's count of enemies left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropsFixture.h"
#include "engine/core/Log.h"

using namespace props_test;

namespace {

// Each test lets a player die in a small world and works the death panel by hand. The panel
// answers through the level's DeadResult event, which the fixture records; an answer may come at
// once or wait for an advertisement to end. Further down, the wave panel is tested against kill
// targets and saved kills set directly by the tests.
class Death : public ::testing::Test {
protected:
    Props w;
    // Holds one entry per raise, in order. True means death and false a revive, so a comparison
    // with {true} also proves that the event came exactly once.
    std::vector<bool> decisions;

    Death() {
        w.scene->DeadResult.Subscribe(this, [this](bool b) { decisions.push_back(b); });
    }
    // What a body does when its hit points reach zero.
    void Die() {
        // Time stops before the panel shows, so whatever the panel waits for while it is up has to
        // be measured in real time.
        engine::Time::SetTimeScale(0.f);
        w.deadPanel->Show();
    }
    bool Shown() const { return w.deadPanel->gameObject()->activeSelf(); }
};

TEST_F(Death, TheDeclineButtonAppearsAfterTwoSecondsOfRealTimeWhileTheGameIsPaused) {
    w.MakeAds();
    Die();
    const double gameTime = w.t.engine().time();
    // 1.9 s and then 0.2 s more bracket the two second delay: the button must be absent at 1.9 and
    // present at 2.1.
    w.t.Seconds(1.9);
    EXPECT_FALSE(w.deadNoThanks->activeSelf());
    w.t.Seconds(0.2);
    EXPECT_TRUE(w.deadNoThanks->activeSelf());
    EXPECT_EQ(w.t.engine().time(), gameTime) << "the game stays paused under the panel";
    EXPECT_TRUE(decisions.empty());
}

TEST_F(Death, WithoutAnAdReadyTheReviveButtonEndsInDeathAtOnce) {
    w.MakeAds();  // never ready
    Die();
    // Long enough for the decline button to be up, so the check below proves that the panel takes
    // it down again when it closes.
    w.t.Seconds(2.5);
    w.deadPanel->Dead(false);
    // The argument names the button pressed, the event reports the outcome: Dead(false) asks for a
    // revive, yet with no ad to show the answer is true, death.
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(w.deadNoThanks->activeSelf());
    EXPECT_FALSE(w.AdOnScreen());
}

TEST_F(Death, WithNoAdsFacadeAtAllTheReviveButtonEndsInDeath) {
    Die();
    w.deadPanel->Dead(false);
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_FALSE(Shown());
}

TEST_F(Death, DecliningIsDeathWithoutAskingForAnAd) {
    w.MakeAds(true);
    Die();
    w.t.Seconds(2.5);
    w.deadPanel->Dead(true);
    EXPECT_EQ(decisions, std::vector<bool>{true});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(w.AdOnScreen());
    // Gives a late ad or analytics event time to turn up before the check that there was none.
    w.t.Seconds(1);
    EXPECT_TRUE(w.Events("video_ads_available").empty()) << "the ads were not even asked";
}

TEST_F(Death, AWatchedAdRevivesAndAnAdClosedEarlyIsDeath) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        Props f;
        std::vector<bool> heard;
        f.scene->DeadResult.Subscribe(&heard, [&heard](bool b) { heard.push_back(b); });
        f.MakeAds(true);
        engine::LogCapture log;
        // The same steps as Die(), repeated here because Die() works on the fixture's own world
        // and this loop builds a new one per pass.
        engine::Time::SetTimeScale(0.f);
        f.deadPanel->Show();
        f.deadPanel->Dead(false);
        EXPECT_FALSE(f.deadPanel->gameObject()->activeSelf()) << "hidden before the ad answers";
        EXPECT_TRUE(heard.empty());
        ASSERT_TRUE(f.AdOnScreen());
        f.FinishAd(watch);
        // The flag is the reverse of watching: a watched ad gives {false}, a revive, and one
        // closed early gives {true}, death.
        EXPECT_EQ(heard, std::vector<bool>{!watch});
        EXPECT_TRUE(log.Contains("CLOSE"));
        EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the ads facade lets time run again";
        f.t.Seconds(1);
        EXPECT_EQ(heard.size(), 1u) << "one decision per death";
    }
}

// The wave panel reads the level's kill targets and the saved kill count.
class WavePanel : public ::testing::Test {
protected:
    Props w;
    // Two different counts share a name: the scene's WaveCount lists the kills needed per wave,
    // while the saved WaveCount in Game() is the number of kills made so far.
    WavePanel() {
        w.Build([&] {
            for (int i = 0; i < 3; ++i) w.scene->Wave.push_back(w.Obj("Wave" + std::to_string(i), nullptr, false));
        });
        w.scene->WaveCount = {10, 8, 5};
    }
};

TEST_F(WavePanel, ShowsEnemiesLeftAndTheShareKilled) {
    struct Case {
        int curentWave;
        int killed;  // saved WaveCount
        int left;    // lostMonster
        std::string text;
        // Saved kills divided by the wave's target, held at 1. Wave 0 needs 10, so 6 kills give
        // 0.6 and 11 kills, which would be 1.1, give 1.
        float fill;
    };
    const std::vector<Case> cases = {
        {0, 6, 4, "4", 0.6f},
        {1, 0, 8, "8", 0.f},
        {4, 2, 6, "6", 0.25f},  // wave objects repeat: wave 4 uses the second target (8)
        {2, 5, 0, "0", 1.f},
        {0, 11, -1, "-1", 1.f},  // more kills than needed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.curentWave));
        w.scene->curentWave = c.curentWave;
        w.Game().WaveCount.SetValue(c.killed);
        // The text comes from lostMonster and the bar from the saved kills. The panel does not
        // derive one from the other, so a test has to set both.
        w.scene->lostMonster = c.left;
        w.lostPanel->UpdutePanel();
        EXPECT_EQ(w.lostCount->text, c.text);
        EXPECT_NEAR(w.lostFill->fillAmount(), c.fill, 1e-5f);
    }
}

TEST_F(WavePanel, ShowingRefreshesAndTheLevelRefreshesItAtEveryKill) {
    w.scene->lostMonster = 10;
    w.lostPanel->Show();
    EXPECT_TRUE(w.lostPanel->gameObject()->activeSelf());
    EXPECT_EQ(w.lostCount->text, "10");
    EXPECT_NEAR(w.lostFill->fillAmount(), 0.f, 1e-5f);
    // Neither Show nor UpdutePanel is called after the kills. The level itself has to refresh the
    // panel: 10 - 2 = 8 left, and 2 / 10 = 0.2 filled.
    w.scene->MinusMonster(false);
    w.scene->MinusMonster(false);
    EXPECT_EQ(w.lostCount->text, "8");
    EXPECT_NEAR(w.lostFill->fillAmount(), 0.2f, 1e-5f);
}

TEST_F(WavePanel, AnEmptyLevelLeavesThePanelAlone) {
    w.scene->Wave.clear();
    // A marker that no count could produce, so finding it unchanged proves that the panel did not
    // write.
    w.lostCount->text = "x";
    w.lostPanel->UpdutePanel();
    EXPECT_EQ(w.lostCount->text, "x");
    w.app->GameScene = nullptr;
    w.lostPanel->Show();
    EXPECT_EQ(w.lostCount->text, "x");
}

TEST(WavePanelStart, TheControllersInitialisationEventInitialisesThePanel) {
    Props w;
    NextWaveForm* form = nullptr;
    w.Build([&] {
        form = w.Obj("Panel", nullptr)->AddComponent<NextWaveForm>();
        // Makes the initialisation visible from outside: the panel stays active through the first
        // frame and goes inactive when the event is raised.
        form->AutoHideOnInit = true;
    });
    w.t.Frame();
    EXPECT_TRUE(form->gameObject()->activeSelf());
    w.app->OnInitComplite.Raise();
    EXPECT_FALSE(form->gameObject()->activeSelf()) << "its initialisation hides it";
    engine::Destroy(form->gameObject());
    // The frame lets the destruction finish. The panel's subscription must go with it, or the next
    // raise would call into a removed object.
    w.t.Frame();
    w.app->OnInitComplite.Raise();  // a removed panel is not called
    EXPECT_EQ(w.app->OnInitComplite.Count(), 0u);
}

}  // namespace
