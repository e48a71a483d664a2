/*
 * Exercises the potion brewing points: buying them with coins, feeding them parts, brewing, taking
 * the potion, and restoring progress from a saved record. A typical test makes points with
 * MakePoint, runs a frame so they set themselves up, puts parts or coins into the saved game
 * values and calls AddResourses, which moves them into the point. Time is then advanced and the
 * point's fields, its visuals and the saved values are compared. Restart tests close one World,
 * keep the text it returns and build a second World from it.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/world/ReceptionPanel.h"

using namespace world_test;

namespace {
// Converts frame counts into seconds; the 0.05 s tolerance used below is three frames.
constexpr double kFps = 60.0;

// What the human body's paying routine does at a closed point: while the purse holds a coin,
// take 10 (purse of 11 or more) or 1, and pay it in; then, with empty hands, AddResourses(0).
std::vector<int> PayLikeTheBody(World& w, ReceptionPoint& p) {
    std::vector<int> paid;
    StoredValue<int>& coins = w.Game().Coins;
    // Stops when the purse is empty or the point opens, so an opened point keeps the rest of the
    // purse untouched.
    while (coins.Value() >= 1 && !p.IsOpen) {
        // The large step needs 11 coins, not 10: a purse of exactly 10 is paid one coin at a time.
        const int amount = coins.Value() >= 11 ? 10 : 1;
        // The purse is lowered before the point is told, so during the last payment the point
        // already sees an empty purse. The credited amounts in the payment tests depend on this
        // order.
        coins.SetValue(coins.Value() - amount);
        p.AddResourses(amount);
        paid.push_back(amount);
    }
    p.AddResourses(0);
    return paid;
}

// Runs frames until the point's potion is ready (or the limit), returning the seconds it took.
double BrewUntilReady(World& w, const PointParts& p, double limit = 60) {
    // A potion that is not finished makes the loop return the limit, which fails the caller's
    // check instead of hanging.
    int frames = 0;
    while (!p.point->MakeDone && frames < limit * kFps) {
        w.t.Frame();
        ++frames;
    }
    return frames / kFps;
}
}  // namespace

TEST(ReceptionPoint, TenPartsBrewOnePotionInTwentySecondsConsumingAPartEveryTwo) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    w.Game().Ant.SetValue(10);
    // An amount of zero pays nothing but still hands over the carried parts of the point's kind.
    p.point->AddResourses(0);
    EXPECT_EQ(w.Game().Ant.Value(), 0);
    EXPECT_EQ(p.point->curRes, 10.f);
    EXPECT_EQ(w.Game().AntStation.Value(), 10);

    // Starts with the label as it stands after the deposit. The loop then records each change with
    // its frame, so both the sequence and the pace can be checked.
    std::vector<std::string> shown{p.resText->text};
    std::vector<int> changedAt;
    int frame = 0;
    while (!p.point->MakeDone && frame < 30 * kFps) {
        w.t.Frame();
        ++frame;
        if (p.resText->text != shown.back()) {
            shown.push_back(p.resText->text);
            changedAt.push_back(frame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    // Compares neighbouring changes, 2 s per part; with ten parts this gives the 20 s checked
    // next.
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_NEAR((changedAt[i] - changedAt[i - 1]) / kFps, 2.0, 0.05);
    EXPECT_NEAR(frame / kFps, 20.0, 0.05);
    EXPECT_TRUE(p.point->MakeDone);
    EXPECT_TRUE(p.arrow->activeSelf());
    EXPECT_GT(p.bar->fillAmount(), 0.99f);
    EXPECT_GT(p.Liquid(), 0.99f);
    // The first potion of the game: the tutorial moves to step 10 and farm monsters may respawn.
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);
    EXPECT_EQ(w.Game().TutorialStep.Value(), 10);
    EXPECT_TRUE(w.scene->CanSpawn);
    EXPECT_EQ(w.Message(), "获取药水");
    // The routine's end and the saved values are read one frame after the potion became ready.
    w.t.Frame();
    EXPECT_FALSE(p.point->make.Running());
    EXPECT_EQ(w.Game().AntStation.Value(), 0);
    // The saved fill is a time in seconds. It stays at the full 20 while the potion waits, which
    // is how a later launch can tell that it is ready.
    EXPECT_GE(w.Game().AntStationFill.Value(), 20.f - 1e-3f);
}

TEST(ReceptionPoint, HalfAPotionIsSavedAndFinishedAfterTheNextLaunch) {
    std::string stored;
    {
        World w;
        PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        w.t.Frame();
        w.Game().Ant.SetValue(5);
        p.point->AddResourses(0);
        // Five parts fund 10 s, so after 12 s brewing has stopped by itself at half of the 20 s a
        // potion needs.
        w.t.Seconds(12);
        EXPECT_FALSE(p.point->MakeDone);
        EXPECT_FALSE(p.point->make.Running());
        EXPECT_NEAR(p.bar->fillAmount(), 0.5f, 0.01f);
        EXPECT_NEAR(p.Liquid(), 0.5f, 0.01f);
        EXPECT_EQ(p.resText->text, "0");
        EXPECT_EQ(w.Game().AntStation.Value(), 0);
        EXPECT_NEAR(w.Game().AntStationFill.Value(), 10.f, 0.02f);
        // Close returns the record as text. The block ends the first world before the second one
        // is built from it.
        stored = w.Close();
    }
    World w(stored);
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    EXPECT_NEAR(p.bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_FALSE(p.point->MakeDone);
    EXPECT_FALSE(p.point->make.Running());  // nothing stored, nothing funded
    w.Game().Ant.SetValue(5);
    p.point->AddResourses(0);
    // Only the missing half is brewed: five more parts at 2 s each.
    EXPECT_NEAR(BrewUntilReady(w, p), 10.0, 0.05);
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);
}

TEST(ReceptionPoint, ThirtyPartsThrowEightVisualsAndStoreAllThirty) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    w.Game().Ant.SetValue(30);
    p.point->AddResourses(0);
    w.t.Seconds(1);
    // The number of visuals is capped, while the stored amount is not: 30 parts go in and 8 are
    // thrown.
    EXPECT_EQ(*p.thrown, 8);
    EXPECT_EQ(p.point->curRes, 30.f);
    EXPECT_EQ(p.resText->text, "30");
    EXPECT_EQ(w.Game().AntStation.Value(), 30);
    // 30 parts at 2 s each fund 60 s, of which one second has been used.
    EXPECT_NEAR(p.point->curMakeTime, 60.f - 1.f, 0.05f);
    w.t.Seconds(1.2);
    // Counted again later to show that the remaining 22 parts are not thrown afterwards.
    EXPECT_EQ(*p.thrown, 8);
    EXPECT_EQ(w.t.scene().Find("PartVisual"), nullptr);  // each visual lives 1 s
}

TEST(ReceptionPoint, PaymentsCountTowardOpeningExceptThePaymentThatEmptiesThePurse) {
    struct Case {
        int purse;
        int cost;
        std::vector<int> paid;
        // What the point keeps. A payment that leaves the purse empty is taken from the purse but
        // not added here.
        int credited;
        bool opens;
    };
    // In the first row 25 coins go as 10, 10 and five single coins; the last one empties the
    // purse, so 24 count. In the second, 10 of 15 leaves 5 in the purse, counts in full and opens
    // the point. In the third, 10 + 1 count and the last coin does not, so a price of 12 is missed
    // by one.
    const std::vector<Case> cases = {
        {25, 100, {10, 10, 1, 1, 1, 1, 1}, 24, false},
        {15, 10, {10}, 10, true},
        {12, 12, {10, 1, 1}, 11, false},
        {1, 5, {1}, 0, false},
        {0, 5, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("purse " + std::to_string(c.purse) + ", cost " + std::to_string(c.cost));
        World w;
        w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        PointParts p = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = c.cost});
        w.t.Frame();
        ASSERT_TRUE(p.point->isActive);  // point 0 is open, so point 1 is for sale
        w.Game().Coins.SetValue(c.purse);
        EXPECT_EQ(PayLikeTheBody(w, *p.point), c.paid);
        EXPECT_EQ(p.point->curentResourses, c.credited);
        // The saved amount must follow the point's own one, since that is what a restart reads.
        EXPECT_EQ(w.Game().ReceptonPointsCoin[1], c.credited);
        EXPECT_EQ(p.point->IsOpen, c.opens);
        EXPECT_EQ(w.Game().ReceptionPoints[1], c.opens);
        if (!c.opens) {
            // The label shows what is still owed: 100 - 24 = 76 in the first row.
            EXPECT_EQ(p.costText->text, std::to_string(c.cost - c.credited));
        }
    }
}

TEST(ReceptionPoint, PaidCoinsSurviveARestart) {
    std::string stored;
    {
        World w;
        w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        PointParts p = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = 100});
        w.t.Frame();
        // 31 coins go as 10, 10, 10 and 1. The last coin empties the purse and is not counted,
        // which leaves 30 paid and 70 to go.
        w.Game().Coins.SetValue(31);
        PayLikeTheBody(w, *p.point);
        stored = w.Close();
    }
    World w(stored);
    w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    PointParts p = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = 100});
    w.t.Frame();
    EXPECT_EQ(p.point->curentResourses, 30);
    EXPECT_EQ(p.costText->text, "70");
    EXPECT_FALSE(p.point->IsOpen);
}

TEST(ReceptionPoint, OpeningByPaymentOpensItsSlotUnlocksTheNextPointAndTakesTheCarriedParts) {
    World w;
    // Supplies the slots that the points open; Slot(1) below belongs to this station.
    w.MakeStation(4);
    w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    PointParts p1 = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = 10});
    PointParts p2 = w.MakePoint({.id = 2, .type = ResType::Crab, .cost = 50});
    w.t.Frame();
    EXPECT_TRUE(p1.point->isActive);
    EXPECT_TRUE(p1.panel->activeSelf());
    EXPECT_FALSE(p1.lock->activeSelf());
    // Only the point that follows an open one is for sale. Point 2 stays locked while point 1 is
    // closed.
    EXPECT_FALSE(p2.point->isActive);
    EXPECT_TRUE(p2.lock->activeSelf());
    EXPECT_FALSE(w.Slot(1)->IsOpen);

    // Five coins remain after the payment of 10, so the purse is not emptied and the payment
    // counts in full.
    w.Game().Coins.SetValue(15);
    w.Game().Scprpion.SetValue(4);
    PayLikeTheBody(w, *p1.point);
    EXPECT_TRUE(p1.point->IsOpen);
    EXPECT_FALSE(p1.cloth->activeSelf());
    EXPECT_FALSE(p1.panel->activeSelf());
    EXPECT_TRUE(p1.icon->activeSelf());
    EXPECT_TRUE(w.Game().OpenRes[1]);
    EXPECT_TRUE(w.Slot(1)->IsOpen);
    EXPECT_TRUE(w.Game().StationPoints[1]);
    // Opening point 1 puts point 2 up for sale at once, without another frame.
    EXPECT_TRUE(p2.point->isActive);
    EXPECT_TRUE(p2.panel->activeSelf());
    // The carried parts of the point's kind went in with the payment that opened it.
    EXPECT_EQ(w.Game().Scprpion.Value(), 0);
    EXPECT_EQ(p1.point->curRes, 4.f);
    EXPECT_TRUE(p1.point->make.Running());
    EXPECT_EQ(w.Game().Coins.Value(), 5);
}

TEST(ReceptionPoint, FreeOpeningOpensThePointAndUnlocksTheNext) {
    World w;
    w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    PointParts p1 = w.MakePoint({.id = 1, .type = ResType::Scorpoion, .cost = 500});
    PointParts p2 = w.MakePoint({.id = 2, .type = ResType::Crab, .cost = 500});
    w.t.Frame();
    // No coins are set and the price is 500: Open skips the payment but leaves the same saved
    // flags and visuals as a paid opening.
    p1.point->Open();
    EXPECT_TRUE(p1.point->IsOpen);
    EXPECT_TRUE(p1.point->isActive);
    EXPECT_TRUE(w.Game().ReceptionPoints[1]);
    EXPECT_TRUE(w.Game().OpenRes[1]);
    EXPECT_FALSE(p1.panel->activeSelf());
    EXPECT_TRUE(p1.icon->activeSelf());
    EXPECT_TRUE(p2.point->isActive);
    // Unlocking makes the next point available for sale; it does not open it.
    EXPECT_FALSE(p2.point->IsOpen);
}

TEST(ReceptionPoint, ASecondDepositWhileBrewingFundsTheSameRoutine) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    w.Game().Ant.SetValue(2);
    p.point->AddResourses(0);
    // Kept to prove that the second deposit extends this routine. Two routines side by side would
    // brew twice as fast.
    const engine::RoutineHandle first = p.point->make;
    w.t.Seconds(1);
    w.Game().Ant.SetValue(3);
    p.point->AddResourses(0);
    EXPECT_EQ(p.point->make, first);
    EXPECT_TRUE(first.Running());
    // 4 s from the first deposit, less the second already brewed, plus 6 s from the second
    // deposit: 9 s left.
    EXPECT_NEAR(p.point->curMakeTime, 2 * 2.f - 1.f + 3 * 2.f, 0.05f);
    w.t.Seconds(12);
    EXPECT_FALSE(p.point->MakeDone);  // 10 s of brewing funded, not 20
    EXPECT_FALSE(p.point->make.Running());
    // Five parts in total give 10 s of progress, however the deposits were split.
    EXPECT_NEAR(p.point->totalTime, 10.f, 0.05f);
}

TEST(ReceptionPoint, AReadyPotionWaitsInThePointUntilItIsTaken) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    w.Game().Ant.SetValue(10);
    p.point->AddResourses(0);
    BrewUntilReady(w, p);
    ASSERT_TRUE(p.point->MakeDone);
    // A player with full hands leaves it there: nothing but Rest() clears it.
    w.t.Seconds(30);
    EXPECT_TRUE(p.point->MakeDone);
    EXPECT_TRUE(p.arrow->activeSelf());
    // A deposit while it waits is stored and funds brewing, which waits for the potion to go.
    w.Game().Ant.SetValue(5);
    p.point->AddResourses(0);
    EXPECT_EQ(p.point->curRes, 5.f);
    // A waiting potion holds the next one back: the parts are stored, but no routine runs and the
    // label stays at 5.
    EXPECT_FALSE(p.point->make.Running());
    w.t.Seconds(3);
    EXPECT_EQ(p.resText->text, "5");
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);

    // Rest removes the finished potion, clears the bar and starts brewing from the five stored
    // parts without a new deposit.
    p.point->Rest();
    EXPECT_FALSE(p.point->MakeDone);
    EXPECT_FALSE(p.arrow->activeSelf());
    EXPECT_EQ(p.bar->fillAmount(), 0.f);
    EXPECT_TRUE(p.point->make.Running());
    // Slightly more than the 10 s those parts fund, so progress has stopped at half a potion.
    w.t.Seconds(10.5);
    EXPECT_NEAR(p.point->totalTime, 10.f, 0.1f);
    EXPECT_FALSE(p.point->MakeDone);
}

TEST(ReceptionPoint, APotionReadyAtCloseIsReadyAtTheNextLaunchWithoutBeingCountedAgain) {
    std::string stored;
    {
        World w;
        PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        w.t.Frame();
        // Ten parts go into the potion and five stay stored for the next one.
        w.Game().Ant.SetValue(15);
        p.point->AddResourses(0);
        BrewUntilReady(w, p);
        w.t.Frame();
        EXPECT_EQ(w.Game().AntStation.Value(), 5);
        stored = w.Close();
    }
    World w(stored);
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    EXPECT_TRUE(p.point->MakeDone);
    EXPECT_TRUE(p.arrow->activeSelf());
    w.t.Seconds(5);
    // The potion was counted when it was finished. Restoring it as ready must not raise the count
    // again.
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);
    EXPECT_EQ(p.point->curRes, 5.f);
    // Taking it brews the next potion from the five stored parts.
    p.point->Rest();
    // The restored parts fund 10 s, again only half a potion, so the bottle count stays at 1.
    w.t.Seconds(10.5);
    EXPECT_NEAR(p.point->totalTime, 10.f, 0.1f);
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);
}

TEST(ReceptionPoint, ATakenPotionIsGoneFromTheRecordAtOnce) {
    std::string stored;
    {
        World w;
        PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
        w.t.Frame();
        w.Game().Ant.SetValue(12);
        p.point->AddResourses(0);
        BrewUntilReady(w, p);
        w.t.Frame();
        // No frame runs between Rest and Close, so Rest itself has to put the cleared progress
        // into the saved values. Otherwise the next launch would offer the same potion again.
        p.point->Rest();
        stored = w.Close();  // closed right after taking it, while two parts still brew
    }
    World w(stored);
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true});
    w.t.Frame();
    EXPECT_FALSE(p.point->MakeDone);
    // The second world has run a single frame, so at most a moment of brewing from the two
    // leftover parts can show.
    EXPECT_LT(p.point->totalTime, 0.1f);
    EXPECT_EQ(w.Game().MakeBottels.Value(), 1);
}

TEST(ReceptionPoint, AnInactivePotionModelStoresPartsButNeverBrews) {
    World w;
    // With the potion model switched off the deposit is still accepted, but no routine starts and
    // no progress is made.
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .isActive = true, .colbaActive = false});
    w.t.Frame();
    w.Game().Ant.SetValue(5);
    p.point->AddResourses(0);
    w.t.Seconds(5);
    EXPECT_EQ(p.point->curRes, 5.f);
    EXPECT_FALSE(p.point->make.Running());
    EXPECT_EQ(p.point->totalTime, 0.f);
}

TEST(ReceptionPoint, PotionTutorialAndAdvertisingFlags) {
    struct Case {
        ResType type;
        int bottlesBefore;
        int stepBefore;
        std::string message;
        int stepAfter;
        bool adsAllowed;
        // Index of the one light of six that must be on.
        int light;  // -1: none
    };
    // The first potion of the game moves step 6 to 10. A Scorpoion potion allows ads at both steps
    // tested, but its message and light need step 14. The Crab row uses that same step to show
    // that the kind matters.
    const std::vector<Case> cases = {
        {ResType::Ant, 0, 6, "获取药水", 10, false, -1},
        {ResType::Scorpoion, 3, 14, "将药水安装到机器", 14, true, 2},
        {ResType::Scorpoion, 3, 13, "", 13, true, -1},
        {ResType::Crab, 3, 14, "", 14, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.type)) + ", step " + std::to_string(c.stepBefore));
        World w;
        // Two parts at 1 s each finish a potion in 2 s, which keeps the table quick to run.
        PointParts p = w.MakePoint({.id = 0, .type = c.type, .maxRes = 2, .makeTime = 1, .isActive = true});
        w.t.Frame();
        w.Game().MakeBottels.SetValue(c.bottlesBefore);
        w.Game().TutorialStep.SetValue(c.stepBefore);
        // A reference to the saved count of the row's kind, so one assignment serves the three
        // kinds.
        StoredValue<int>& carried = c.type == ResType::Ant ? w.Game().Ant
                                    : c.type == ResType::Scorpoion ? w.Game().Scprpion
                                                                    : w.Game().Crab;
        carried.SetValue(2);
        p.point->AddResourses(0);
        BrewUntilReady(w, p);
        EXPECT_TRUE(p.point->MakeDone);
        EXPECT_EQ(w.Game().MakeBottels.Value(), c.bottlesBefore + 1);
        EXPECT_EQ(w.Game().TutorialStep.Value(), c.stepAfter);
        EXPECT_EQ(w.MessageShown() ? w.Message() : "", c.message);
        EXPECT_EQ(w.Game().CanShowAds.Value(), c.adsAllowed);
        // The permission is kept twice, in the saved game and in the scene, and the two must
        // agree. The saved Tutor flag is the opposite of both.
        EXPECT_EQ(w.scene->CanShowAds, c.adsAllowed);
        EXPECT_EQ(w.Game().Tutor.Value(), !c.adsAllowed);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(w.lights[static_cast<size_t>(i)]->activeSelf(), i == c.light) << i;
    }
}

// The labels are filled in during setup, before any part has been delivered.
TEST(ReceptionPoint, ShowsTheMonsterBonusOfItsKind) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Scorpoion, .isActive = true});
    w.t.Frame();
    EXPECT_EQ(p.point->hP->text, "+20");
    EXPECT_EQ(p.point->damag->text, "+2");
}

TEST(ReceptionPoint, RestoresStoredPartsAndProgressOfItsKind) {
    std::string stored;
    {
        World w;
        // This world has no point at all; it only writes a record with three parts and 5 s of
        // progress.
        w.Game().CrabStation.SetValue(3);
        w.Game().CrabStationFill.SetValue(5.f);
        stored = w.Close();
    }
    World w(stored);
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Crab, .isActive = true});
    w.t.Frame();
    EXPECT_EQ(p.resText->text, "3");
    // 5 s of the 20 a potion takes is a quarter of the bar.
    EXPECT_NEAR(p.bar->fillAmount(), 0.25f, 0.01f);
    // Brewing resumes without a deposit, funded by the three stored parts at 2 s each.
    EXPECT_TRUE(p.point->make.Running());
    EXPECT_NEAR(p.point->curMakeTime, 6.f, 0.05f);
}

TEST(ReceptionPoint, WithFullHandsTheReadyPotionStaysUntilTheBodyComesBackEmptyHanded) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Crab, .isActive = true});
    engine::Collider* pointCollider = p.point->GetComponent<engine::Collider>();
    w.t.Frame();
    w.Game().Crab.SetValue(10);
    p.point->AddResourses(0);
    BrewUntilReady(w, p);
    ASSERT_TRUE(p.point->MakeDone);

    w.body->SetColba(ResType::Ant);  // already carrying another potion
    // The contact handler is called directly on the body. Its hands are full, so the potion must
    // stay and the Ant one must be kept.
    w.body->OnTriggerEnter(pointCollider);
    w.t.Seconds(1);
    EXPECT_TRUE(p.point->MakeDone);
    EXPECT_TRUE(p.arrow->activeSelf());
    EXPECT_EQ(w.body->colbaPickUpType, ResType::Ant);
    w.body->OnTriggerExit(pointCollider);

    // The hands are emptied by resetting the flag and hiding the models, without going through a
    // machine slot.
    w.body->pickUpColba = false;  // installed in a slot meanwhile
    for (auto& c : w.body->colbas) c->SetActive(false);
    // A new contact is what makes the body take the potion, and taking it also resets the point.
    w.body->OnTriggerEnter(pointCollider);
    EXPECT_TRUE(w.body->pickUpColba);
    EXPECT_EQ(w.body->colbaPickUpType, ResType::Crab);
    EXPECT_FALSE(p.point->MakeDone);
    EXPECT_FALSE(p.arrow->activeSelf());
}

TEST(ReceptionPanel, AGrantedRewardGivesTheBodyThePotionBrewingAtItsPoint) {
    World w;
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Scorpoion, .isActive = true});
    ReceptionPanel* panel = nullptr;
    w.Build([&] {
        panel = w.Obj("ReceptionPanel")->AddComponent<ReceptionPanel>();
        w.menu->ReceptionPanel = panel;
    });
    w.t.Frame();
    w.Game().Scprpion.SetValue(5);
    p.point->AddResourses(0);
    w.t.Seconds(4);
    // The panel finds the point through this reference, which the test sets instead of walking the
    // body there.
    w.body->RPoint = p.point;
    panel->GetPotion();  // no advertisement loaded yet: nothing happens
    EXPECT_FALSE(w.body->pickUpColba);
    EXPECT_EQ(w.AdService().currentAd(), nullptr);

    w.MakeReadyAds();
    panel->GetPotion();
    // Time for the ad to play through and the reward to arrive.
    w.t.Seconds(3);
    EXPECT_TRUE(w.body->pickUpColba);
    // The body receives a whole potion although the five parts could fund only half of one.
    EXPECT_EQ(w.body->colbaPickUpType, ResType::Scorpoion);
    // Progress below the 4 s already brewed shows that the reward reset the point as well as
    // filling the hands.
    EXPECT_LT(p.point->totalTime, 2.f);  // the point started over (4 s of brewing were under way)
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

namespace {
// Counts the trigger contacts its object gets from reception points.
class ContactProbe : public engine::Component {
public:
    // The comparison adds 1 for a collider whose object has a ReceptionPoint and 0 for another, so
    // contacts with other objects do not disturb the counts.
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(engine::Collider* other) override { enters += other->GetComponent<ReceptionPoint>() != nullptr; }
    void OnTriggerExit(engine::Collider* other) override { exits += other->GetComponent<ReceptionPoint>() != nullptr; }
};
}  // namespace

TEST(ReceptionPoint, APlayerStandingInThePointGetsAFreshContactWhenThePotionIsReady) {
    World w;
    // One part and 2 s make a complete potion.
    PointParts p = w.MakePoint({.id = 0, .type = ResType::Ant, .maxRes = 1, .makeTime = 2, .isActive = true});
    p.point->GetComponent<engine::BoxCollider>()->size = {3, 3, 3};
    ContactProbe* probe = nullptr;
    w.Build([&] {
        GameObject* g = w.Obj("Visitor");
        // The visitor stands at the centre of the point and is kinematic, so it does not move
        // during the test. A second contact must therefore come from the point.
        g->transform()->SetPosition(p.point->transform()->position());
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        g->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        probe = g->AddComponent<ContactProbe>();
    });
    w.t.Seconds(0.5);
    // The ordinary contact on arrival, settled before the deposit so that later ones can be told
    // apart.
    ASSERT_EQ(probe->enters, 1);
    w.Game().Ant.SetValue(1);
    p.point->AddResourses(0);
    w.t.Seconds(2.5);
    ASSERT_TRUE(p.point->MakeDone);
    // On finishing, the point breaks the contact and makes it again. Since the body takes a potion
    // on entering, a player already standing there gets it without stepping out and back.
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(probe->enters, 2);
}
