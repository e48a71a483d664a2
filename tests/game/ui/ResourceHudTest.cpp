/*
 * Checks that the HUD's resource counters mirror the saved record and that the shower displays
 * only the unlocked ones. Build loads a JSON record, creates one form per resource and hands them
 * to the menu. The frames that follow let start-up initialise them. From then on a change to a
 * stored value reaches its label through the value's change notification, without waiting for a
 * frame.
 */
#include <gtest/gtest.h>

#include "game/ui/AntForm.h"
#include "game/ui/BronForm.h"
#include "game/ui/CoinForm.h"
#include "game/ui/CrabForm.h"
#include "game/ui/ResoursesShower.h"
#include "game/ui/Resurses.h"
#include "game/ui/ScorpionForm.h"
#include "game/ui/HudFixture.h"

using hud_test::HudScene;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

class ResourceHud : public ::testing::Test {
protected:
    // Called by each test instead of a SetUp, since the record has to be stored before the save
    // component wakes. It runs no frame, so a test can look at the labels before start-up has
    // finished.
    void Build(const std::string& record, bool coinsActive = true) {
        scene.Begin(record);
        ant = Counter<AntForm>("AntForm");
        scorpion = Counter<ScorpionForm>("ScorpionForm");
        crab = Counter<CrabForm>("CrabForm");
        bron = Counter<BronForm>("BronForm");
        coins = Counter<CoinForm>("CoinForm", coinsActive);
        scene.menu->antUI = ant;
        scene.menu->scorpionUI = scorpion;
        scene.menu->crabUI = crab;
        scene.menu->bronUI = bron;
        scene.menu->coinsUI = coins;
        shower = scene.Ui("ResoursesShower")->AddComponent<ResoursesShower>();
        // The order matters: each entry is matched by index with the saved OpenRes flags, so index
        // 1 is the scorpion counter.
        shower->res = {ant, scorpion, crab, bron};
        scene.menu->ResoursesShower = shower;
        resurses = scene.Ui("Resurses")->AddComponent<Resurses>();
        scene.menu->Resurses = resurses;
        scene.End();
    }
    template <class T>
    T* Counter(const std::string& name, bool active = true) {
        // The label is attached before scene.End() wakes the form, so it is there when the counter
        // first writes its text.
        T* form = scene.Form<T>(name, active);
        form->coinsCount = scene.Label(form);
        return form;
    }
    static std::string Shown(const ResourceCounterForm* form) { return form->coinsCount->text; }
    static bool Visible(const engine::Component* c) { return c->gameObject()->activeSelf(); }

    QuietLog quiet;
    TestEngine t;
    HudScene scene{t};
    AntForm* ant = nullptr;
    ScorpionForm* scorpion = nullptr;
    CrabForm* crab = nullptr;
    BronForm* bron = nullptr;
    CoinForm* coins = nullptr;
    ResoursesShower* shower = nullptr;
    Resurses* resurses = nullptr;
};

TEST_F(ResourceHud, CountersShowTheRecordOnceStartUpCompletes) {
    // The keys must match the record's own spelling, including "Scprpion", for the values to load.
    Build(R"({"Game":{"Ant":{"Value":3},"Scprpion":{"Value":4},"Crab":{"Value":5},"Bron":{"Value":6},"Coins":{"Value":10}}})");
    EXPECT_EQ(Shown(coins), "");
    t.Frame();  // the UI root initialises the part counters as the controller starts
    EXPECT_EQ(Shown(ant), "3");
    EXPECT_EQ(Shown(bron), "6");
    EXPECT_EQ(Shown(coins), "");  // the coin counter waits for the start-up notification
    t.Frame();
    EXPECT_EQ(Shown(coins), "10");
    EXPECT_EQ(Shown(scorpion), "4");
    EXPECT_EQ(Shown(crab), "5");
}

TEST_F(ResourceHud, CountersFollowEveryChangeOfTheirSavedValue) {
    Build(R"({"Game":{"Coins":{"Value":10}}})");
    t.Frame(2);
    struct Case {
        ResType type;
        ResourceCounterForm* form;
        StoredValue<int>* value;
    };
    // The pointers refer to the live record, so the loop below reads and writes the same values
    // the counters listen to.
    const Case cases[] = {{ResType::Ant, ant, &scene.Game().Ant},
                          {ResType::Scorpoion, scorpion, &scene.Game().Scprpion},
                          {ResType::Crab, crab, &scene.Game().Crab},
                          {ResType::Bron, bron, &scene.Game().Bron},
                          {ResType::Coin, coins, &scene.Game().Coins}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const int before = c.value->Value();
        // Coins go from 10 to 17 here, and the four part counters from 0 to 7.
        resurses->Add(c.type, 7);
        EXPECT_EQ(Shown(c.form), std::to_string(before + 7));  // at once, no frame needed
        c.value->SetValue(2);
        EXPECT_EQ(Shown(c.form), "2");
        // SetValue stores a negative number as given, and the label shows it unchanged.
        c.value->SetValue(-1);
        EXPECT_EQ(Shown(c.form), "-1");
        // The other counters are left alone.
        for (const Case& other : cases)
            if (other.form != c.form) {
                // Each counter is compared with its own stored value, because those handled
                // earlier in the loop already stand at -1.
                EXPECT_EQ(Shown(other.form), std::to_string(other.value->Value()));
            }
    }
    EXPECT_EQ(Shown(coins), "-1");
}

TEST_F(ResourceHud, CoinAddExampleAndNullAddChangesNothing) {
    Build(R"({"Game":{"Coins":{"Value":10}}})");
    t.Frame(2);
    resurses->Add(ResType::Coin, 7);
    EXPECT_EQ(scene.Game().Coins.Value(), 17);
    EXPECT_EQ(Shown(coins), "17");
    // Null names no resource, so the amount of 5 reaches neither the coins nor the ant counter
    // checked here.
    resurses->Add(ResType::Null, 5);
    EXPECT_EQ(Shown(coins), "17");
    EXPECT_EQ(Shown(ant), "0");
}

TEST_F(ResourceHud, ShowingRefreshesAndInitialisingTwiceKeepsOneSubscription) {
    Build("");
    t.Frame(2);
    // Written straight to the label, behind the stored value's back, so only a refresh inside Show
    // can bring the "0" back.
    ant->coinsCount->text = "stale";
    ant->Show();
    EXPECT_EQ(Shown(ant), "0");
    int writes = 0;
    scene.game->OnInitComplite.Raise();  // a second initialisation
    // With start-up and the raised event, this is a further initialisation of the same counter. A
    // subscription added by each one would push the listener count above two.
    ant->Init();
    scene.Game().Ant.OnValueChanged.Subscribe(this, [&](int) { ++writes; });
    const size_t listeners = scene.Game().Ant.OnValueChanged.Count();
    EXPECT_EQ(listeners, 2u);  // the counter once, this test once
    scene.Game().Ant.SetValue(9);
    EXPECT_EQ(Shown(ant), "9");
    EXPECT_EQ(writes, 1);
}

// Once initialised, the counter follows its value through the subscription alone. It needs neither
// to be visible nor to run frames.
TEST_F(ResourceHud, HiddenCoinCounterStillFollowsOnceInitialised) {
    Build(R"({"Game":{"Coins":{"Value":4}}})", /*coinsActive=*/false);
    t.Frame(2);
    // Created hidden, it never started, so nothing initialised it.
    EXPECT_EQ(Shown(coins), "");
    coins->Init();
    EXPECT_EQ(Shown(coins), "4");
    scene.Game().Coins.SetValue(5);
    EXPECT_EQ(Shown(coins), "5");
}

TEST_F(ResourceHud, DestroyedCounterStopsListening) {
    Build("");
    t.Frame(2);
    engine::Destroy(crab->gameObject());
    // The frame lets the destruction finish before the value is written.
    t.Frame();
    scene.Game().Crab.SetValue(3);  // must not reach the destroyed label
    // This test adds no listener of its own, so zero means that the counter removed its
    // subscription.
    EXPECT_EQ(scene.Game().Crab.OnValueChanged.Count(), 0u);
}

TEST_F(ResourceHud, ShowerShowsTheUnlockedPartCounters) {
    Build(R"({"Game":{"OpenRes":[true,false,true,false]}})");
    t.Frame();  // UI root initialisation ends with the shower
    EXPECT_TRUE(Visible(ant));
    EXPECT_FALSE(Visible(scorpion));
    EXPECT_TRUE(Visible(crab));
    EXPECT_FALSE(Visible(bron));
    scene.Game().OpenRes[1] = true;
    // The flag was changed in place, and this call applies it to the counters.
    shower->UpdateRes();
    EXPECT_TRUE(Visible(scorpion));
    // A shown counter reads its value again.
    scene.Game().Scprpion.SetValue(12);
    EXPECT_EQ(Shown(scorpion), "12");
}

// Two flags for four counters: indexes 2 and 3 lie past the end of the list and count as locked.
TEST_F(ResourceHud, ShowerTreatsMissingFlagsAsLocked) {
    Build(R"({"Game":{"OpenRes":[true,true]}})");
    t.Frame();
    EXPECT_TRUE(Visible(ant));
    EXPECT_TRUE(Visible(scorpion));
    EXPECT_FALSE(Visible(crab));
    EXPECT_FALSE(Visible(bron));
}

}  // namespace
