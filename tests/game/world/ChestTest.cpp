// The wave chest and its panel: registration and arrow, who may open it and when, the multiplier
// and the integer division of the thrown coins, the coins homing in, closing on disable, and the
// ground search.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "game/world/Chest.h"
#include "game/world/ChestCoin.h"

using namespace props_test;

namespace {

// A level whose one wave (two kills) holds a chest of 20 coins at (0, 0, 5).
struct ChestLevel {
    // The world that the whole chest level is built in. Its scene holds the wave list, the kill
    // targets and the registered chest, which the helpers below act on.
    Props w;
    GameObject* wave = nullptr;
    Chest* chest = nullptr;
    engine::Animator* anim = nullptr;
    GameObject* arrow = nullptr;
    engine::Collider* chestTrigger = nullptr;
    // Shared with the prefab that makes the coins, so a test can read how many were thrown in
    // total (Count) and how many still exist (Alive).
    std::shared_ptr<Made> coins = std::make_shared<Made>();

    ChestLevel() {
        w.Build([&] {
            // Created inactive: the wave is switched on when the level starts, and that is when
            // the chest in it registers with the scene.
            wave = w.Obj("Wave0", nullptr, false);
            GameObject* c = w.Obj("Chest", wave);
            c->transform()->SetPosition({0, 0, 5});
            chestTrigger = w.Trigger(c);
            chest = c->AddComponent<Chest>();
            anim = w.Anim(c);
            chest->animator = anim;
            chest->cost = 20;
            chest->text = w.Label("Text", c);
            arrow = w.Obj("Arrow", c, false);
            chest->arrow = arrow;
            GameObject* spawn = w.Obj("Spawn", c);
            spawn->transform()->SetLocalPosition({0, 1, 0});
            chest->spawnPoint = spawn->transform();
            chest->coin = w.Thrown<ChestCoin>("ChestCoin", coins);
            w.scene->Wave.push_back(wave);
            w.scene->WaveCount.push_back(2);
        });
        // The wave and its target have to be in the scene's lists by now, since starting the level
        // begins the first wave. The frame afterwards lets the new components start.
        w.scene->Init();
        w.scene->StartScene();
        w.t.Frame();
    }
    // Makes exactly the two kills that the wave asks for. If the target in the constructor
    // changes, this has to change with it.
    void CompleteWave() {
        w.scene->MinusMonster(false);
        w.scene->MinusMonster(false);
    }
    bool PanelShown() const { return w.chestPanel->gameObject()->activeSelf(); }
    // Calls the trigger handler directly with a chosen collider, so no body has to be moved and no
    // physics step is needed.
    void Touch(engine::Collider* c) { chest->OnTriggerEnter(c); }
    // The opening clip reaching its end.
    void ClipEnds() { anim->FireEvent("Open"); }
};

// The level is a plain struct joined to the test class here, which lets a table test build a new
// level for each of its cases.
class ChestWave : public ::testing::Test, public ChestLevel {};

TEST_F(ChestWave, RegistersWhenItsWaveStartsAndLightsItsArrowWhenTheWaveIsComplete) {
    EXPECT_EQ(w.scene->Chest.get(), chest);
    EXPECT_EQ(chest->text->text, "20");
    w.scene->MinusMonster(false);
    EXPECT_FALSE(arrow->activeSelf());
    w.scene->MinusMonster(false);
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(ChestWave, OnlyTheMonsterBodyIsOfferedTheChestAndOnlyOnceTheWaveIsComplete) {
    // The right collider at the wrong time. The later touches by other colliders are the reverse,
    // so the two conditions are tested separately.
    Touch(w.monsterCollider);
    EXPECT_FALSE(PanelShown()) << "the wave is still running";
    CompleteWave();
    Touch(w.bodyCollider);
    Touch(w.playerCollider);
    EXPECT_FALSE(PanelShown());
    Touch(w.monsterCollider);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(w.chestPanel->Cost->text, "20");
    // The price with the multiplier applied: 20 x 3 = 60, shown beside the plain 20.
    EXPECT_EQ(w.chestPanel->CostPercent->text, "60");
    w.chestPanel->NoThanks();
    EXPECT_FALSE(PanelShown());
    // Declining still opens the chest. It gives up the multiplier, not the coins.
    EXPECT_TRUE(chest->isOpen);
    Touch(w.monsterCollider);
    EXPECT_FALSE(PanelShown()) << "an open chest is not offered again";
}

TEST(Chest, TheMultiplierScalesTheCoinsAndTheThrowIsWholeCoinsOfFive) {
    struct Case {
        const char* name;
        int cost;
        int choice;  // 0 decline, 1 ad watched, 2 ad closed early
        int finalCost;
        // The final cost divided by 5, rounded down: 60 / 5 = 12 coins, while 22 / 5 gives 4 and
        // the remaining 2 are lost. A cost of 4 throws nothing.
        int thrown;
    };
    const std::vector<Case> cases = {
        {"ad watched", 20, 1, 60, 12},
        {"declined", 20, 0, 20, 4},
        {"ad closed early", 20, 2, 20, 4},
        {"remainder lost", 22, 0, 22, 4},
        {"less than one coin", 4, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because an opened chest is not offered again and its cost has
        // been changed by the multiplier.
        ChestLevel f;
        if (c.choice != 0) f.w.MakeAds(true);
        f.chest->cost = c.cost;
        f.CompleteWave();
        f.Touch(f.w.monsterCollider);
        ASSERT_TRUE(f.PanelShown());
        if (c.choice == 0) {
            f.w.chestPanel->NoThanks();
        } else {
            f.w.chestPanel->Open();
            EXPECT_FALSE(f.PanelShown()) << "the panel hides before the ad answers";
            EXPECT_FALSE(f.chest->isOpen);
            f.w.FinishAd(c.choice == 1);
        }
        EXPECT_TRUE(f.chest->isOpen);
        EXPECT_EQ(f.anim->GetInteger("State"), 1);
        // index is the multiplier in use: 3 after a watched ad, 1 otherwise. An ad closed early
        // still opens the chest, but at the plain cost.
        EXPECT_EQ(f.chest->index, c.choice == 1 ? 3 : 1);
        EXPECT_FALSE(f.w.scene->Switching()) << "nothing moves before the clip ends";
        // Read before the throw, so that the difference further down is what the coins alone have
        // brought.
        const int purse = f.w.Game().Coins.Value();
        f.ClipEnds();
        EXPECT_EQ(f.chest->cost, c.finalCost);
        EXPECT_EQ(f.coins->Count(), c.thrown);
        EXPECT_TRUE(f.w.scene->Switching()) << "the chest sends the game on to the next wave";
        // Covers the 2 s a coin waits before homing and leaves 1.5 s for the flight to the player.
        f.w.t.Seconds(3.5);
        EXPECT_EQ(f.coins->Alive(), 0);
        // A coin is worth 5, so 12 coins bring 60. The case with cost 22 brings 20, not 22.
        EXPECT_EQ(f.w.Game().Coins.Value(), purse + 5 * c.thrown);
    }
}

TEST_F(ChestWave, WithoutAnAdTheChestStaysClosedAndCanBeTouchedAgain) {
    w.MakeAds();  // never ready
    CompleteWave();
    Touch(w.monsterCollider);
    w.chestPanel->Open();
    // The panel goes away although nothing was won. The chest has to stay closed, as an open one
    // would refuse the second touch below.
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(chest->isOpen);
    EXPECT_EQ(anim->GetInteger("State"), 0);
    Touch(w.monsterCollider);
    EXPECT_TRUE(PanelShown());
}

TEST_F(ChestWave, TheDeclineButtonAppearsTwoSecondsIntoTheOfferAndGoesWithThePanel) {
    CompleteWave();
    Touch(w.monsterCollider);
    EXPECT_FALSE(w.chestNoThanks->activeSelf());
    w.t.Seconds(1.9);
    EXPECT_FALSE(w.chestNoThanks->activeSelf());
    w.t.Seconds(0.15);
    EXPECT_TRUE(w.chestNoThanks->activeSelf());
    w.chestPanel->Hide();
    EXPECT_FALSE(w.chestNoThanks->activeSelf());

    // Hidden before the 2 s are up, the panel does not bring the button back later.
    Touch(w.monsterCollider);
    w.t.Seconds(1);
    w.chestPanel->Hide();
    w.chestPanel->gameObject()->SetActive(true);  // shown again by other means, without Show
    // Three seconds have now passed since the offer was shown, so a delay that had outlived Hide
    // would have brought the button back.
    w.t.Seconds(2);
    EXPECT_FALSE(w.chestNoThanks->activeSelf());
}

TEST_F(ChestWave, SwitchingTheWaveOffClosesTheChestAgain) {
    CompleteWave();
    // Opens the chest with the multiplier 3 directly, without the panel or an advertisement.
    chest->OpenPanel(3);
    ASSERT_TRUE(chest->isOpen);
    ASSERT_TRUE(arrow->activeSelf());
    wave->SetActive(false);
    EXPECT_FALSE(chest->isOpen);
    EXPECT_EQ(anim->GetInteger("State"), 0);
    EXPECT_FALSE(arrow->activeSelf());
    // Clears the registration by hand. Otherwise the old entry would satisfy the next check even
    // if enabling did nothing.
    w.scene->Chest = nullptr;
    wave->SetActive(true);
    EXPECT_EQ(w.scene->Chest.get(), chest) << "enabled again, it registers again";
    // No new kills are needed: the scene still counts the wave as complete, and the chest itself
    // has been reset to closed.
    Touch(w.monsterCollider);
    EXPECT_TRUE(PanelShown());
}

TEST_F(ChestWave, AChestWhoseWaveIsOffIgnoresOtherWavesCompletions) {
    wave->SetActive(false);  // the game has moved on to another wave
    w.scene->FinishWaveComplite.Raise();
    EXPECT_FALSE(arrow->activeSelf()) << "another wave's completion is not this chest's";
    wave->SetActive(true);  // the waves come round to this one
    EXPECT_FALSE(arrow->activeSelf());
    // The same raise as before, and this time it lights the arrow. The listener stays subscribed
    // while the wave is off, so it has to check whether its chest is active.
    w.scene->FinishWaveComplite.Raise();
    EXPECT_TRUE(arrow->activeSelf()) << "its own completion lights it";
}

TEST_F(ChestWave, AChestRemovedAfterSeveralEnablesLeavesNoListenerBehind) {
    for (int i = 0; i < 3; ++i) {
        wave->SetActive(false);
        wave->SetActive(true);
    }
    // One from the start of the level and three from the loop. Disabling does not unsubscribe, so
    // the removal below has to drop all four at once.
    EXPECT_EQ(w.scene->FinishWaveComplite.Count(), 4u) << "every enable listens once more";
    engine::Destroy(chest);
    w.t.Frame();
    EXPECT_EQ(w.scene->FinishWaveComplite.Count(), 0u);
    CompleteWave();  // raises the event: a removed chest must not be called
    EXPECT_TRUE(w.scene->FinishWave);
}

TEST_F(ChestWave, ARepeatedOpenEventThrowsOnce) {
    CompleteWave();
    chest->OpenPanel(3);
    ClipEnds();
    ClipEnds();
    // A second multiplication would give 180 and throw 36 more coins, so the chest must remember
    // that the clip's end has been handled.
    EXPECT_EQ(chest->cost, 60);
    EXPECT_EQ(coins->Count(), 12);
}

TEST_F(ChestWave, ACoinThatNeverGetsCloseKeepsFollowingAndAddsNothing) {
    // Made straight from the prefab, with the chest still closed, so this coin is the only one and
    // the purse starts at 0.
    GameObject* c = engine::Instantiate(chest->coin, {0, 0, 5});
    c->GetComponent<engine::Rigidbody>()->isKinematic = true;  // lying still where it landed
    w.t.Seconds(1.9);
    EXPECT_LT(engine::Vector3::Distance(c->transform()->position(), {0, 0, 5}), 0.01f)
        << "the coin waits 2 s before homing";
    float z = 0.f;
    for (int frame = 0; frame < 180; ++frame) {  // the player runs away faster than 20 u/s
        z -= 0.5f;
        w.PlaceBodyAt({0, 0, z});
        w.t.Frame();
    }
    EXPECT_EQ(w.Game().Coins.Value(), 0);
    ASSERT_EQ(coins->Alive(), 1);
    EXPECT_LT(c->transform()->position().z, -10.f) << "it follows";
    // The chase leaves the player at z = -90 with the coin trailing behind. Standing still lets it
    // close the gap, and its value is added on arrival.
    w.t.Seconds(3);  // the player stops: the coin arrives
    EXPECT_EQ(coins->Alive(), 0);
    EXPECT_EQ(w.Game().Coins.Value(), 5);
}

// Layer names are kept for the whole process, so an earlier test may already have defined this
// one. An existing number is reused, and slot 9 is taken only when the lookup returns a negative
// value.
int GroundLayer() {
    int layer = engine::LayerMask::NameToLayer("Ground");
    if (layer < 0) {
        engine::LayerMask::Define(9, "Ground");
        layer = 9;
    }
    return layer;
}

TEST_F(ChestWave, TheGroundSearchSlidesTowardTheCentreUntilAllThreeRaysHitGround) {
    engine::LogCapture log;
    engine::Rigidbody* rb = nullptr;
    w.Build([&] {
        GameObject* ground = w.Obj("Ground");
        ground->layer = GroundLayer();
        ground->transform()->SetPosition({0, -1, 0});
        // A box 8 wide and centred on x = 0, so there is ground from x = -4 to x = 4. The chest
        // starts far outside it, at x = 20.
        ground->AddComponent<engine::BoxCollider>()->size = {8, 1, 8};
        GameObject* center = w.Obj("Center");
        w.scene->CenterArea = center->transform();
        GameObject* c = chest->gameObject();
        c->transform()->SetPosition({20, 3, 0});
        rb = c->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        // The ray origins are children of the chest, so they slide along with it and stay 1 unit
        // to the left, 1 to the right and at the middle.
        auto origin = [&](const char* name, float dx) {
            GameObject* o = w.Obj(name, c);
            o->transform()->SetLocalPosition({dx, 0, 0});
            return o->transform();
        };
        chest->left = origin("Left", -1.f);
        chest->right = origin("Right", 1.f);
        chest->midle = origin("Midle", 0.f);
        chest->rb = rb;
    });
    // Starts the search by hand. The body is kinematic at this point, so the chest does not fall
    // while it slides.
    chest->StartRoutine(chest->Find());
    w.t.Seconds(0.3);
    EXPECT_TRUE(rb->isKinematic) << "still sliding: no ray over the ground yet";
    EXPECT_NEAR(chest->transform()->position().y, 3.f, 1e-4f) << "the slide keeps its height";
    w.t.Seconds(1);
    EXPECT_FALSE(rb->isKinematic) << "all three rays hit: the chest drops";
    const float x = chest->transform()->position().x;
    // The right ray runs 1 unit ahead of the chest on one side and the left one trails on the
    // other. The left, at x - 1, and the right, at x + 1, are both over ground once x + 1 <= 4,
    // that is x <= 3. The extra 0.5 is tolerance.
    EXPECT_LE(x, 3.f + 0.5f);
    EXPECT_GT(x, 0.f) << "it stopped at the edge, not at the centre";
    EXPECT_TRUE(log.Contains("Ground 1"));
    EXPECT_TRUE(log.Contains("Ground 2"));
    EXPECT_TRUE(log.Contains("Ground 3"));
}

}  // namespace
