// Gates: paying coins by standing in the trigger (10 or 1 at a time, saved at every step), the
// rewarded offer and its payment, opening (pieces, next gate, tutorial, resource counter, removal),
// and what survives a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PropsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/Coin.h"
#include "game/world/Gate.h"

using namespace props_test;

namespace {

// Handles to one gate and its wired parts. The raw pointers go stale once an opened gate is
// removed, so a test that looks at the gate after that holds engine::Ref instead. The coin record
// is shared with the throwing prefab and stays readable after the gate is gone.
struct GateParts {
    Gate* gate = nullptr;
    engine::Text* cost = nullptr;
    GameObject* panel = nullptr;
    GameObject* lock = nullptr;
    std::vector<engine::Rigidbody*> pieces;
    std::shared_ptr<Made> coins = std::make_shared<Made>();
    std::string Label() const { return cost->text; }
};

// Builds a gate with everything it needs in a single build, then runs one frame so that Start
// applies the stored record. What comes back can differ from the arguments: a gate built with
// active false is already for sale when the gate before it was opened in an earlier run. Stored
// coins must be set before this call.
GateParts MakeGate(Props& w, int id, int cost, bool active, Vector3 at = {0, 0, 10}) {
    GateParts g;
    w.Build([&] {
        GameObject* go = w.Obj("Gate" + std::to_string(id));
        go->transform()->SetPosition(at);
        w.Trigger(go, {4, 4, 4});
        g.gate = go->AddComponent<Gate>();
        g.gate->id = id;
        g.gate->cost = cost;
        g.gate->isActive = active;
        g.cost = w.Label("Cost", go);
        g.gate->textCost = g.cost;
        // Panel hidden and lock shown is the look of a locked gate; a gate that is for sale has
        // them the other way round.
        g.panel = w.Obj("Panel", go, false);
        g.lock = w.Obj("Lock", go);
        g.gate->panel = g.panel;
        g.gate->Lock = g.lock;
        for (int i = 0; i < 2; ++i) {
            GameObject* piece = w.Obj("Piece" + std::to_string(i), go);
            // One piece on each side of the centre, so the direction in which a piece flies can be
            // checked.
            piece->transform()->SetLocalPosition({i == 0 ? -1.f : 1.f, 1, 0});
            auto* rb = piece->AddComponent<engine::Rigidbody>();
            // Kinematic bodies ignore gravity and forces, which holds the pieces in place until
            // the opening turns this off.
            rb->isKinematic = true;
            piece->AddComponent<engine::BoxCollider>();
            g.pieces.push_back(rb);
            g.gate->parts.push_back(rb);
        }
        g.gate->coin = w.Thrown<Coin>("Coin", g.coins);
        w.scene->gates.push_back(g.gate);
    });
    w.t.Frame();  // Start restores the gate
    return g;
}

// Every change of the purse, as the amounts taken out.
class Payments {
public:
    // Starts from the purse as it is now, so create it after the purse is filled; otherwise the
    // filling is recorded as a negative payment. A change from 25 to 15 is stored as 10.
    explicit Payments(Props& w) : w_(w), last_(w.Game().Coins.Value()) {
        w.Game().Coins.OnValueChanged.Subscribe(this, [this](int v) {
            taken.push_back(last_ - v);
            last_ = v;
        });
    }
    // The callback captures this, so it must be gone before the object is. Declaring Payments
    // after Props makes it end first, while the purse still exists.
    ~Payments() { w_.Game().Coins.OnValueChanged.Unsubscribe(this); }
    std::vector<int> taken;

private:
    Props& w_;
    int last_;
};

TEST(Gate, PaymentSequencesTakeTenWhileThePurseHoldsMoreThanTenThenOne) {
    struct Case {
        int purse;
        int cost;
        std::vector<int> taken;
        std::string label;  // when the payments end
        bool opens;
        int purseAfter;
    };
    // The purse is compared with ten before each payment. 25 gives 10, 10 and then five ones, and
    // the label reads 100 - 25 = 75. 11 is still above ten and gives 10 and 1, but exactly 10 is
    // not, so it goes in ones.
    const std::vector<Case> cases = {
        {25, 100, {10, 10, 1, 1, 1, 1, 1}, "75", false, 0},
        {15, 8, {10}, "-2", true, 5},  // overpaid by 2: the label shows -2 until the opening hides it
        {11, 11, {10, 1}, "0", true, 0},
        {10, 30, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "20", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("purse " + std::to_string(c.purse) + ", cost " + std::to_string(c.cost));
        Props w;
        GateParts g = MakeGate(w, 1, c.cost, true);
        EXPECT_EQ(g.Label(), std::to_string(c.cost));
        w.Game().Coins.SetValue(c.purse);
        Payments pay(w);
        g.gate->OnTriggerEnter(w.bodyCollider);
        EXPECT_EQ(pay.taken.size(), 1u) << "the first payment comes at once";
        // Enough time for the longest row, ten payments of one coin.
        w.t.Seconds(0.5);
        EXPECT_EQ(pay.taken, c.taken);
        EXPECT_EQ(w.Game().Coins.Value(), c.purseAfter);
        EXPECT_EQ(g.Label(), c.label);
        EXPECT_EQ(g.gate->open, c.opens);
        EXPECT_EQ(g.coins->Count(), static_cast<int>(c.taken.size())) << "one flying coin per payment";
        int paid = 0;
        for (int p : c.taken) paid += p;
        // The whole amount taken is kept, not capped at the price: a cost of 8 paid with one 10
        // stores 10.
        EXPECT_EQ(g.gate->curentCoins, paid);
        EXPECT_EQ(w.Game().GateCoin[1], paid);
        EXPECT_EQ(w.Game().Gates[1], c.opens);
        EXPECT_EQ(g.cost->gameObject()->activeSelf(), !c.opens);
        w.t.Seconds(2);
        EXPECT_EQ(g.coins->Alive(), 0) << "the thrower removes its coins after 2 s";
    }
}

TEST(Gate, EveryPaymentIsWrittenAtOnceAndARestartContinuesFromThere) {
    std::string stored;
    {
        Props w;
        GateParts g = MakeGate(w, 1, 100, true);
        w.Game().Coins.SetValue(100);
        g.gate->OnTriggerEnter(w.bodyCollider);
        // One payment of 10 on entering and one in each of these two frames make the 30 expected
        // below.
        w.t.Frame(2);
        g.gate->OnTriggerExit(w.bodyCollider);
        const int paid = g.gate->curentCoins;
        EXPECT_EQ(paid, 30);
        w.t.Seconds(1);
        EXPECT_EQ(g.gate->curentCoins, paid) << "leaving the gate stops the payment and keeps what was paid";
        EXPECT_EQ(w.Game().Coins.Value(), 70);
        // No further save is asked for: the stored text already holds every payment.
        stored = engine::PlayerPrefs::GetString("Data");
    }
    Props w(stored);
    EXPECT_EQ(w.Game().GateCoin[1], 30);
    EXPECT_EQ(w.Game().Coins.Value(), 70);
    GateParts g = MakeGate(w, 1, 100, true);
    EXPECT_EQ(g.gate->curentCoins, 30);
    EXPECT_EQ(g.Label(), "70");
    g.gate->OnTriggerEnter(w.bodyCollider);
    // The remaining 70 coins go as six tens, which leave 10 in the purse, and then ten ones. That
    // meets the price exactly and empties the purse.
    w.t.Seconds(0.5);
    EXPECT_TRUE(g.gate->open);
    EXPECT_EQ(w.Game().Coins.Value(), 0);
}

TEST(Gate, RewardedOfferIsShownAtEveryGateButTheFirstWhichStillBecomesTheCurrentGate) {
    Props w;
    w.MakeAds();  // not initialised: rewarded offers are allowed, none is ever ready
    GateParts first = MakeGate(w, 0, 50, true, {0, 0, 10});
    GateParts second = MakeGate(w, 1, 50, true, {20, 0, 10});

    first.gate->OnTriggerEnter(w.bodyCollider);
    EXPECT_FALSE(w.gatePanel->gameObject()->activeSelf());
    // The first gate becomes the current gate even though no offer is shown, and leaving clears it
    // again.
    EXPECT_EQ(w.scene->CurrentGate.get(), first.gate);
    first.gate->OnTriggerExit(w.bodyCollider);
    EXPECT_EQ(w.scene->CurrentGate.get(), nullptr);

    // An empty purse pays nothing but still offers the reward.
    second.gate->OnTriggerEnter(w.bodyCollider);
    EXPECT_TRUE(w.gatePanel->gameObject()->activeSelf());
    EXPECT_EQ(w.gatePanelText->text, "GET 30");
    EXPECT_EQ(w.scene->CurrentGate.get(), second.gate);
    w.t.Seconds(0.2);
    EXPECT_EQ(second.gate->curentCoins, 0);
    EXPECT_EQ(second.coins->Count(), 0);
    second.gate->OnTriggerExit(w.bodyCollider);
    EXPECT_FALSE(w.gatePanel->gameObject()->activeSelf());
    EXPECT_EQ(w.scene->CurrentGate.get(), nullptr);

    // Only the human body pays and is offered.
    w.Game().Coins.SetValue(40);
    // The purse now holds 40 and the gate is for sale, so only the choice of collider can be what
    // prevents a payment here.
    second.gate->OnTriggerEnter(w.monsterCollider);
    second.gate->OnTriggerEnter(w.playerCollider);
    w.t.Seconds(0.2);
    EXPECT_EQ(w.Game().Coins.Value(), 40);
    EXPECT_FALSE(w.gatePanel->gameObject()->activeSelf());
}

TEST(Gate, ALockedGateNeitherTakesCoinsNorOffersAndOpensForSaleWhenThePreviousGateOpens) {
    Props w;
    w.MakeAds();
    GateParts first = MakeGate(w, 0, 8, true, {0, 0, 10});
    GateParts second = MakeGate(w, 1, 50, false, {20, 0, 10});
    EXPECT_FALSE(second.gate->isActive);
    EXPECT_TRUE(second.lock->activeSelf());
    EXPECT_FALSE(second.panel->activeSelf());
    w.Game().Coins.SetValue(20);
    second.gate->OnTriggerEnter(w.bodyCollider);
    w.t.Seconds(0.2);
    EXPECT_EQ(w.Game().Coins.Value(), 20);
    EXPECT_FALSE(w.gatePanel->gameObject()->activeSelf());
    EXPECT_EQ(w.scene->CurrentGate.get(), nullptr);
    // The trigger methods are called directly, so the exit has to be reported by hand before the
    // player goes to the other gate.
    second.gate->OnTriggerExit(w.bodyCollider);

    first.gate->OnTriggerEnter(w.bodyCollider);
    w.t.Seconds(0.2);
    ASSERT_TRUE(first.gate->open);
    EXPECT_TRUE(second.gate->isActive);
    EXPECT_TRUE(second.panel->activeSelf());
    EXPECT_FALSE(second.lock->activeSelf());
    // One payment of 10 covers the price of 8 and leaves 20 - 10. Unlocking the second gate takes
    // nothing, as the player is not standing in it.
    EXPECT_EQ(w.Game().Coins.Value(), 10);
}

TEST(Gate, OpeningTheFirstGateMovesTheTutorialBlowsThePiecesAndRemovesTheGate) {
    Props w;
    AdsHelper* ads = w.MakeAds();
    w.Game().CanShowAds.SetValue(true);
    w.Game().TutorialStep.SetValue(11);
    GateParts g = MakeGate(w, 0, 8, true);
    // These references turn empty when their object is destroyed, which is how the removal is
    // detected further down.
    engine::Ref<GameObject> gateObj = g.gate->gameObject();
    std::vector<engine::Ref<engine::Rigidbody>> pieces(g.pieces.begin(), g.pieces.end());
    w.Game().Coins.SetValue(15);
    g.gate->OnTriggerEnter(w.bodyCollider);
    w.t.Frame();
    ASSERT_TRUE(g.gate->open);
    EXPECT_EQ(w.Message(), "消灭10只蝎子");
    EXPECT_EQ(w.Game().TutorialStep.Value(), 12);
    EXPECT_TRUE(w.Game().Gates[0]);
    EXPECT_TRUE(w.Game().OpenRes[1]) << "the scorpion counter of the new location shows";
    EXPECT_FALSE(g.cost->gameObject()->activeSelf());
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_EQ(w.scene->CurrentGate.get(), nullptr);
    for (auto& piece : pieces) EXPECT_FALSE(piece->isKinematic);
    const Vector3 before = pieces[0]->transform()->position();
    w.t.Seconds(0.5);
    EXPECT_GT(pieces[0]->transform()->position().y, before.y) << "pieces fly up and away";
    EXPECT_LT(pieces[0]->transform()->position().x, before.x) << "the left piece flies left, away from the payer";
    // Half a second after the opening the timer is still untouched: the interstitial belongs to
    // the removal, not to the opening.
    EXPECT_EQ(ads->interstitialTimer, AdsHelper::kMinDateTime);
    // Together with the half second above this makes 3.1 s, just past the removal.
    w.t.Seconds(2.6);
    EXPECT_FALSE(gateObj) << "the gate is removed 3 s after opening";
    EXPECT_NE(ads->interstitialTimer, AdsHelper::kMinDateTime) << "its removal asks for the interstitial";
}

TEST(Gate, WithoutTheAdsFlagTheRemovalShowsNoInterstitialAndAnOpenedGateIsGoneAtTheNextStart) {
    std::string stored;
    {
        Props w;
        AdsHelper* ads = w.MakeAds();
        GateParts g = MakeGate(w, 1, 5, true);
        w.Game().Coins.SetValue(5);
        g.gate->OnTriggerEnter(w.bodyCollider);
        // Covers the five payments of one coin and the 3 s until the gate is removed.
        w.t.Seconds(3.5);
        EXPECT_TRUE(w.Game().Gates[1]);
        EXPECT_NE(w.Game().TutorialStep.Value(), 12) << "only the first gate moves the tutorial";
        EXPECT_EQ(ads->interstitialTimer, AdsHelper::kMinDateTime);
        stored = w.Close();
    }
    Props w(stored);
    GateParts g = MakeGate(w, 1, 5, true);
    // At the next start the opened gate is switched off as soon as its record is restored; the
    // player does not see it open again.
    EXPECT_FALSE(g.gate->gameObject()->activeSelf());
    GateParts next = MakeGate(w, 2, 50, false, {30, 0, 0});
    EXPECT_TRUE(next.gate->isActive) << "the gate after an opened one unlocks at start";
    EXPECT_TRUE(next.panel->activeSelf());
}

TEST(Gate, AGrantedRewardPaysThePanelsCoinsIntoTheGateThePlayerStandsAt) {
    Props w;
    w.MakeAds(true);
    // Written before the gate is made, because the gate reads its paid coins once at start: 100 -
    // 10 gives the label 90.
    w.Game().GateCoin[1] = 10;
    GateParts g = MakeGate(w, 1, 100, true);
    EXPECT_EQ(g.Label(), "90");
    // Entering makes this the scene's current gate, the one a granted reward is paid into.
    g.gate->OnTriggerEnter(w.bodyCollider);
    ASSERT_TRUE(w.gatePanel->gameObject()->activeSelf());

    w.gatePanel->GetMoney();
    EXPECT_FALSE(w.gatePanel->gameObject()->activeSelf()) << "the panel hides before the ad answers";
    ASSERT_TRUE(w.AdOnScreen());
    w.FinishAd(true);
    // The panel's 30 coins are added to the 10 already paid, and the record and the label follow
    // at once.
    EXPECT_EQ(g.gate->curentCoins, 40);
    EXPECT_EQ(w.Game().GateCoin[1], 40);
    EXPECT_EQ(g.Label(), "60");
    EXPECT_FALSE(g.gate->open);

    // An ad closed early pays nothing.
    w.t.Seconds(1);
    w.gatePanel->GetMoney();
    ASSERT_TRUE(w.AdOnScreen());
    w.FinishAd(false);
    EXPECT_EQ(g.gate->curentCoins, 40);

    w.t.Seconds(1);
    w.gatePanel->GetMoney();
    w.FinishAd(true);
    EXPECT_EQ(g.Label(), "30");

    // A reward beyond the price opens the gate; the label never shows a negative number then.
    w.gatePanel->cost = 50;
    w.t.Seconds(1);
    w.gatePanel->GetMoney();
    w.FinishAd(true);
    EXPECT_TRUE(g.gate->open);
    // 70 + 50 = 120: the surplus stays in the paid amount while the label stops at 0, unlike an
    // overpayment in coins, which shows a negative number.
    EXPECT_EQ(g.gate->curentCoins, 120);
    EXPECT_EQ(g.Label(), "0");
    EXPECT_TRUE(w.Game().Gates[1]);
}

TEST(Gate, ARewardCompletingTheGateWhileItsPaymentWaitsOpensItOnce) {
    Props w;
    w.MakeAds(true);
    GateParts g = MakeGate(w, 1, 40, true);
    w.Game().Coins.SetValue(1000);
    g.gate->OnTriggerEnter(w.bodyCollider);  // pays 10 and waits
    EXPECT_EQ(g.gate->curentCoins, 10);
    w.gatePanel->GetMoney();  // the ad pauses the game: the payment waits with it
    w.FinishAd(true);
    EXPECT_TRUE(g.gate->open);
    // 10 from the purse and 30 from the reward meet the price of 40 exactly, while the next coin
    // payment is still pending.
    EXPECT_EQ(g.gate->curentCoins, 40);
    w.t.Seconds(0.5);
    // The pending payment has to notice that the gate has opened. One more step would leave 980 in
    // the purse and a second flying coin.
    EXPECT_EQ(w.Game().Coins.Value(), 990) << "the payment ends with the opening";
    EXPECT_EQ(w.Game().GateCoin[1], 40);
    EXPECT_EQ(g.coins->Count(), 1);
}

TEST(Gate, WalkingThroughTheTriggerPaysAndWalkingOutStops) {
    Props w;
    GateParts g = MakeGate(w, 1, 100, true, {0, 0, 10});
    w.Game().Coins.SetValue(100);
    // The body is moved here instead of calling the trigger methods, so the physics has to report
    // entering and leaving. The gate stands at z 10, and z 0 and -20 are both outside its trigger.
    w.PlaceBodyAt({0, 0, 0});
    w.t.Frame(3);
    EXPECT_EQ(g.gate->curentCoins, 0);
    w.PlaceBodyAt({0, 0, 10});
    w.t.Frame(3);
    EXPECT_GT(g.gate->curentCoins, 0);
    w.PlaceBodyAt({0, 0, -20});
    // Gives the physics time to report the exit before the paid amount is read as the final one.
    w.t.Frame(2);
    const int paid = g.gate->curentCoins;
    w.t.Seconds(0.5);
    EXPECT_EQ(g.gate->curentCoins, paid);
    // Less than the price, so it was leaving that ended the payments and not a fully paid gate.
    EXPECT_LT(paid, 100);
    EXPECT_EQ(w.Game().Coins.Value(), 100 - paid);
}

}  // namespace
