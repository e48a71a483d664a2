// The piggy bank and the resource boxes of the base: filling over time, the offers to the player
// standing there, emptying or opening for a granted reward, and the spawner's periodic switch-on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PropsFixture.h"
#include "game/world/BoxSpawner.h"
#include "game/world/ChestCoin.h"
#include "game/world/FarmPart.h"
#include "game/world/PiggyBank.h"
#include "game/world/ResoursesChest.h"

using namespace props_test;

namespace {

// The constructor builds the bank and runs one frame, so each test starts with a bank that is
// running but still empty.
class Piggy : public ::testing::Test {
protected:
    Props w;
    PiggyBank* bank = nullptr;
    engine::Animator* anim = nullptr;
    // Shared with the coin template, which records each coin it makes here. The tests count thrown
    // coins through it, even after the coins themselves are gone.
    std::shared_ptr<Made> coins = std::make_shared<Made>();

    Piggy() {
        w.Build([&] {
            GameObject* g = w.Obj("PiggyBank");
            g->transform()->SetPosition({0, 0, 8});
            w.Trigger(g);
            bank = g->AddComponent<PiggyBank>();
            // One step per second of 2 coins each makes amounts easy to predict: 10 s gives 20.
            bank->stepTime = 1.f;
            bank->stepCost = 2;
            bank->text = w.Label("Text", g);
            // A placeholder the bank must overwrite; seeing "0" in the first test proves that the
            // bank wrote the label itself.
            bank->text->text = "?";
            anim = w.Anim(g);
            bank->animator = anim;
            bank->spawnPoint = w.Obj("Spawn", g)->transform();
            bank->coin = w.Thrown<ChestCoin>("ChestCoin", coins);
        });
        w.t.Frame();
    }
    bool PanelShown() const { return w.piggyPanel->gameObject()->activeSelf(); }
};

TEST_F(Piggy, FillsByStepsAndThePanelShowsWhatItHolds) {
    EXPECT_EQ(bank->text->text, "0");
    w.t.Seconds(10);
    EXPECT_EQ(bank->cost, 20);
    EXPECT_EQ(bank->text->text, "20");
    bank->OnTriggerEnter(w.playerCollider);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(w.scene->PiggyBank.get(), bank);
    EXPECT_EQ(w.piggyPanel->text->text, "20");
    bank->OnTriggerExit(w.playerCollider);
    EXPECT_FALSE(PanelShown());
    // Leaving also clears the scene's reference, so no bank stays selected once the panel is
    // hidden.
    EXPECT_EQ(w.scene->PiggyBank.get(), nullptr);
}

TEST_F(Piggy, AGrantedRewardEmptiesTheBankIntoCoinsOfFive) {
    w.MakeAds(true);  // 2.1 s of filling
    // Together with the 2.1 s spent preparing the ads this makes 10 s of filling, hence the 20
    // asserted next.
    w.t.Seconds(7.9);
    ASSERT_EQ(bank->cost, 20);
    bank->OnTriggerEnter(w.playerCollider);
    w.piggyPanel->Open();
    EXPECT_FALSE(PanelShown()) << "the panel hides at once";
    // Opening the panel only starts the ad. Coins are thrown and the bank emptied once the reward
    // is granted.
    EXPECT_EQ(coins->Count(), 0);
    w.FinishAd(true);
    // 20 held, thrown in coins worth 5 each, makes 4.
    EXPECT_EQ(coins->Count(), 4);
    EXPECT_EQ(bank->cost, 0);
    EXPECT_EQ(bank->text->text, "0");
    EXPECT_TRUE(bank->isOpen);
    // While open it goes on filling and offers nothing.
    bank->OnTriggerExit(w.playerCollider);
    // Stepping out and in again while the bank is open must not bring the offer back.
    bank->OnTriggerEnter(w.playerCollider);
    EXPECT_FALSE(PanelShown());
    // Long enough for the open state to end and for the four coins to pay out, 4 x 5 = 20.
    w.t.Seconds(3.2);
    EXPECT_FALSE(bank->isOpen);
    EXPECT_EQ(anim->GetInteger("State"), 0);
    EXPECT_GT(bank->cost, 0);
    EXPECT_EQ(w.Game().Coins.Value(), 20) << "each thrown coin brought 5";
    bank->OnTriggerEnter(w.playerCollider);
    EXPECT_TRUE(PanelShown());
}

TEST_F(Piggy, AnAdClosedEarlyOrNoAdLeavesTheBankFullAndFewerThanFiveCoinsAreLost) {
    w.MakeAds(true);
    bank->OnTriggerEnter(w.playerCollider);
    // Read before the ad because the bank goes on filling while the ad runs; the amount may grow
    // but must not drop.
    const int before = bank->cost;
    w.piggyPanel->Open();
    w.FinishAd(false);
    EXPECT_FALSE(bank->isOpen);
    EXPECT_GE(bank->cost, before);

    // 4 is below the value of one coin, so nothing is thrown, yet the amount is still set to zero.
    // OpenChest is called directly, without an ad.
    bank->cost = 4;
    bank->OpenChest();
    EXPECT_EQ(coins->Count(), 0);
    EXPECT_EQ(bank->cost, 0) << "emptied all the same";
}

// The human and monster bodies belong to the same player, but their colliders neither show the
// panel nor register the bank.
TEST_F(Piggy, OnlyThePlayerControllerIsOffered) {
    bank->OnTriggerEnter(w.bodyCollider);
    bank->OnTriggerEnter(w.monsterCollider);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(w.scene->PiggyBank.get(), nullptr);
}

// Two resource boxes of the base and their spawner.
class Boxes : public ::testing::Test {
protected:
    Props w;
    BoxSpawner* spawner = nullptr;
    std::vector<ResoursesChest*> boxes;
    std::vector<engine::Animator*> anims;
    // Both boxes share this record, so a count of 3 also means that the other box threw nothing.
    std::shared_ptr<Made> parts = std::make_shared<Made>();

    Boxes() {
        w.Build([&] {
            GameObject* s = w.Obj("BoxSpawner");
            spawner = s->AddComponent<BoxSpawner>();
            spawner->spawnTime = 5;
            for (int i = 0; i < 2; ++i) {
                // Boxes start switched off, so that a box seen active was switched on by the
                // spawner.
                GameObject* g = w.Obj("Box" + std::to_string(i), nullptr, false);
                g->transform()->SetPosition({10.f * static_cast<float>(i), 0, 20});
                w.Trigger(g);
                auto* box = g->AddComponent<ResoursesChest>();
                box->curentRes = i == 0 ? ResType::Crab : ResType::Scorpoion;
                box->dropParts = 3;
                anims.push_back(w.Anim(g));
                box->animator = anims.back();
                box->spawnPoint = w.Obj("Spawn", g)->transform();
                // One template for each kind from 0 to 4, stamped with its own number. The type of
                // a thrown part therefore tells which template the box picked.
                for (int k = 0; k <= 4; ++k) {
                    const auto kind = static_cast<ResType>(k);
                    box->parts.push_back(w.Thrown<FarmPart>("Part" + std::to_string(k), parts,
                                                            [kind](FarmPart& p) { p.type = kind; }));
                }
                boxes.push_back(box);
                spawner->chests.push_back(box);
            }
        });
    }
    bool PanelShown() const { return w.resPanel->gameObject()->activeSelf(); }
};

TEST_F(Boxes, TheSpawnerSwitchesEveryBoxOnAtEachTick) {
    w.t.Seconds(4.9);
    EXPECT_FALSE(boxes[0]->gameObject()->activeSelf());
    w.t.Seconds(0.2);
    EXPECT_TRUE(boxes[0]->gameObject()->activeSelf());
    EXPECT_TRUE(boxes[1]->gameObject()->activeSelf());
    // At 5.1 s the restarted timer has run for about 0.1 s.
    EXPECT_LT(spawner->time, 0.2f) << "the timer starts again";
}

TEST_F(Boxes, StandingAtABoxOffersItsPartsAndLeavingWithdrawsTheOffer) {
    w.t.Seconds(5.1);
    boxes[0]->OnTriggerEnter(w.playerCollider);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(w.resPanel->image->sprite, "crab");
    // The label shows the box's dropParts, which is 3 here.
    EXPECT_EQ(w.resPanel->text->text, "+3");
    EXPECT_EQ(w.scene->CurentResChest.get(), boxes[0]);
    boxes[0]->OnTriggerExit(w.playerCollider);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(w.scene->CurentResChest.get(), nullptr);
    boxes[1]->OnTriggerEnter(w.bodyCollider);
    EXPECT_FALSE(PanelShown()) << "the offer follows the player controller's collider";
}

TEST_F(Boxes, AGrantedRewardOpensTheBoxThrowsItsPartsAndSwitchesItOffUntilTheNextTick) {
    w.MakeAds(true);
    // The ads took about 2.1 s to prepare, so the first tick at 5 s has passed and the box is on.
    w.t.Seconds(3);
    boxes[1]->OnTriggerEnter(w.playerCollider);
    w.resPanel->StartAds();
    EXPECT_TRUE(PanelShown()) << "the offer stays up while the ad plays";
    w.FinishAd(true);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(boxes[1]->isOpen);
    EXPECT_EQ(anims[1]->GetInteger("State"), 1);
    // Leaving while it opens keeps the box registered; the offer is gone already.
    boxes[1]->OnTriggerExit(w.playerCollider);
    EXPECT_EQ(w.scene->CurentResChest.get(), boxes[1]);

    // The animator has no controller, so the test sends the end of the opening animation itself.
    // The parts are thrown in answer to this event, not when the reward arrives.
    anims[1]->FireEvent("FinishOpen");
    ASSERT_EQ(parts->Count(), 3);
    for (auto& p : parts->objects) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetComponent<FarmPart>()->type, ResType::Scorpoion);
        // Parts are scattered around the spawn point: up to 0.3 to each side, and between 0 and
        // 0.6 upwards.
        const Vector3 d = p->transform()->position() - boxes[1]->spawnPoint->position();
        EXPECT_LE(std::abs(d.x), 0.3f);
        EXPECT_LE(std::abs(d.z), 0.3f);
        EXPECT_GE(d.y, 0.f);
        EXPECT_LE(d.y, 0.6f);
    }
    w.t.Seconds(2.9);
    EXPECT_TRUE(boxes[1]->gameObject()->activeSelf());
    // The two waits bracket the 3 s after which the box closes, resets its animator and switches
    // itself off.
    w.t.Seconds(0.2);
    EXPECT_FALSE(boxes[1]->gameObject()->activeSelf());
    EXPECT_FALSE(boxes[1]->isOpen);
    EXPECT_EQ(anims[1]->GetInteger("State"), 0);
    // A wait of one full spawn interval contains a tick wherever the spawner's timer stands.
    w.t.Seconds(5);
    EXPECT_TRUE(boxes[1]->gameObject()->activeSelf()) << "the spawner brings it back";
}

TEST_F(Boxes, WithoutAnAdThePanelStaysAndTheBoxStaysClosed) {
    w.MakeAds();
    // No ad is prepared here and no time has passed yet, so the whole 5.1 s is needed to reach the
    // first tick.
    w.t.Seconds(5.1);
    boxes[0]->OnTriggerEnter(w.playerCollider);
    w.resPanel->StartAds();
    w.t.Seconds(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(boxes[0]->isOpen);
}

}  // namespace
