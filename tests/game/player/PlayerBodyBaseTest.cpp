// The human body in the base: paying into reception points and handing over parts, taking ready
// potions (only into empty hands), installing a carried potion in a slot, the fourth slot's
// offer, and the transformation hand-off with the station.
#include <gtest/gtest.h>

#include "PlayerTestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "game/services/AdsHelper.h"
#include "game/world/ColbaPlace.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/ReceptionPanel.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/TransformationStation.h"

namespace player_test {
namespace {

// Base objects stand along +z, 10 units apart; the player starts at the origin and is moved into
// an object's trigger by teleporting next to it.
class Base : public ::testing::Test, public PlayerWorld {
protected:
    // The order matters: the player comes first because the coin prefab is set on its body, and
    // the station must exist before Slot() hands it to a slot. The closing frame lets the new
    // objects run once before a test adds points or slots of its own.
    void SetUp() override {
        Floor();
        Build(te.engine(), [&] {
            r = AddPlayer({0, kStand, 0});
            // Counts every coin the body throws, so a test can compare throws with payments.
            // Without gravity the coin does not drop under the scene while it waits to be removed.
            r.body->coin = Prefab{"Coin", [this](GameObject& g) {
                                      ++coinsThrown;
                                      g.AddComponent<Rigidbody>()->useGravity = false;
                                  }};
            GameObject* st = te.Create("Station");
            st->transform()->SetPosition({-10, 0, 0});
            station = st->AddComponent<TransformationStation>();
            // A trigger reports the contact without blocking, so the player can be placed right
            // inside the machine.
            st->AddComponent<BoxCollider>()->isTrigger = true;
            GameObject* fx = te.Create("StationFx", st->transform());
            particles = fx->AddComponent<ParticleSystem>();
            // Kept silent at start, so that isPlaying() can serve as evidence that the station
            // itself was called. Two tests read it that way, one expecting true and one false.
            particles->playOnAwake = false;
            station->PlayParticles.push_back(particles);
            scene->Station = station;
            GameObject* offer = te.Create("ColbaPlace", menu->transform());
            colbaPlace = offer->AddComponent<ColbaPlace>();
            // Hidden from the start; the fourth slot's test must see the entry itself show it.
            offer->SetActive(false);
            menu->ColbaPlace = colbaPlace;
        });
        te.Frame();
    }

    // Builds a reception point in the state the tests share and lists it in the scene. The id
    // decides how it behaves: the tests find id 0 open and id 1 closed but active, although
    // isActive is set here for id 0 alone, so read the flags after the frame at the end and not
    // from this setup.
    ReceptionPoint* Point(int id, ResType kind, Vector3 at, int cost = 100) {
        ReceptionPoint* p = nullptr;
        Build(te.engine(), [&] {
            GameObject* go = te.Create("Point" + std::to_string(id));
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->isTrigger = true;
            p = go->AddComponent<ReceptionPoint>();
            p->curentType = kind;
            p->id = id;
            p->cost = cost;
            p->maxRes = 10;
            p->makeTime = 20;
            p->isActive = id == 0;
            p->Colba = te.Create("Colba", go->transform());
            p->arrow = te.Create("Arrow", go->transform());
            p->arrow->SetActive(false);
            scene->points.push_back(p);
        });
        te.Frame();
        return p;
    }
    // Builds a slot, links it both ways with the station and enters it in the scene under its id.
    // The tests find slot 0 open and slot 2 locked. Slots join the station's list in the order of
    // the calls, whatever their ids are.
    ColbaPlaceHolder* Slot(int id, Vector3 at) {
        ColbaPlaceHolder* s = nullptr;
        Build(te.engine(), [&] {
            GameObject* go = te.Create("Slot" + std::to_string(id));
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->isTrigger = true;
            s = go->AddComponent<ColbaPlaceHolder>();
            s->id = id;
            s->station = station;
            for (int k = 0; k < 4; ++k) s->colbas.push_back(te.Create("Potion" + std::to_string(k + 1), go->transform()));
            for (auto& c : s->colbas) c->SetActive(false);
            s->colba = te.Create("Installed", go->transform());
            s->arrow = te.Create("SlotArrow", go->transform());
            while (static_cast<int>(scene->colbas.size()) <= id) scene->colbas.push_back(nullptr);
            // The loop above has padded the list with nulls, so the index is in range. With slots
            // 0 and 2 alone, the second call grows the list from one entry to three and entry 1
            // stays null; code walking scene->colbas must expect that.
            scene->colbas[static_cast<size_t>(id)] = s;
            station->colbas.push_back(s);
        });
        te.Frame();
        return s;
    }
    // Steps into the object at `at` and stays there for `frames` frames (physics steps every
    // 0.02 s, so a frame of 1/60 s may pass without one).
    void Enter(Vector3 at, int frames = 4) {
        // `at` lies on the ground, so the standing height is added. Four frames last about 0.067 s
        // and hold at least three physics steps, enough for the trigger to be noticed.
        r.player->transform()->SetPosition(at + Vector3(0, kStand, 0));
        te.Frame(frames);
    }
    // The origin is at least 10 units from the base objects, so going there ends whatever contact
    // Enter() made. Going straight from one object to another would mix the exit of the first with
    // the entry of the second.
    void Leave(int frames = 4) {
        r.player->transform()->SetPosition({0, kStand, 0});
        te.Frame(frames);
    }
    bool Carrying(ResType kind) {
        // Checks the flag, the recorded kind and the bottle in the hands together, since some
        // tests clear the flag alone and leave the others behind. Kinds count from 1 and bottles
        // from 0: Ant is 1 and uses entry 0, Crab is 3 and uses entry 2. A kind below 1 must not
        // be passed.
        return r.body->pickUpColba && r.body->colbaPickUpType == kind && r.colbas[static_cast<size_t>(kind) - 1]->activeSelf();
    }

    PlayerRig r;
    TransformationStation* station = nullptr;
    ParticleSystem* particles = nullptr;
    ColbaPlace* colbaPlace = nullptr;
    int coinsThrown = 0;
};

// With 25 coins the passes take 10 and 10, leaving 5, which then go one at a time: seven passes
// and seven coins thrown. The point is credited 10 + 10 + 1 + 1 + 1 + 1 = 24, far below its cost
// of 100, so it cannot open midway and cut the sequence short.
TEST_F(Base, PayingIntoAClosedPointGoesTenOrOneCoinAPassAndTheLastCoinCreditsNothing) {
    ReceptionPoint* p = Point(1, ResType::Scorpoion, {0, 0, 10});
    ASSERT_TRUE(p->isActive);
    ASSERT_FALSE(p->IsOpen);
    std::vector<int> paid;
    int last = 25;
    Game().Coins.SetValue(25);
    Game().Coins.OnValueChanged.Subscribe(this, [&](int v) {
        // The event delivers the new total, so each payment is worked out as the drop from the
        // previous one: 25 to 15 gives 10, and 5 to 4 gives 1.
        paid.push_back(last - v);
        last = v;
    });
    Enter({0, 0, 10}, 20);
    EXPECT_EQ(paid, (std::vector<int>{10, 10, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Game().Coins.Value(), 0);
    EXPECT_EQ(coinsThrown, 7);
    EXPECT_EQ(p->curentResourses, 24) << "the payment that empties the purse is not credited";
    EXPECT_EQ(Game().ReceptonPointsCoin[1], 24);
    EXPECT_FALSE(r.body->coinCorutineReception.Running());
    te.Seconds(2.1);
    EXPECT_EQ(te.scene().Find("Coin"), nullptr) << "thrown coins are removed after 2 s";
    // The callback holds references to `paid` and `last`, which die with this test, so it must be
    // removed before they do.
    Game().Coins.OnValueChanged.Unsubscribe(this);
}

// The purse of 500 and the cost of 1000 are both far too large to be used up in these few frames.
// Leaving is therefore the one thing that can stop the payment, and the last-coin rule of the test
// above does not disturb the sum.
TEST_F(Base, LeavingStopsThePaymentAndKeepsWhatWasPaid) {
    ReceptionPoint* p = Point(1, ResType::Scorpoion, {0, 0, 10}, 1000);
    Game().Coins.SetValue(500);
    Enter({0, 0, 10}, 3);
    ASSERT_TRUE(r.body->coinCorutineReception.Running());
    ASSERT_TRUE(r.body->PointActive);
    Leave();
    // How many passes fit in before the exit depends on timing, so the remainder is read here and
    // not predicted. Ten more frames must leave it unchanged, and what left the purse must equal
    // what the point holds.
    const int kept = Game().Coins.Value();
    EXPECT_LT(kept, 500);
    EXPECT_FALSE(r.body->PointActive);
    EXPECT_FALSE(r.body->coinCorutineReception.Running());
    te.Frame(10);
    EXPECT_EQ(Game().Coins.Value(), kept);
    EXPECT_EQ(p->curentResourses, 500 - kept);
}

TEST_F(Base, AnOpenPointTakesTheCarriedPartsOnlyFromEmptyHands) {
    ReceptionPoint* p = Point(0, ResType::Ant, {0, 0, 10});
    ASSERT_TRUE(p->IsOpen);
    Game().Ant.SetValue(12);
    Game().Coins.SetValue(30);
    // Fills the hands with a kind other than the one the point takes, so the refusal comes from
    // carrying itself.
    r.body->SetColba(ResType::Crab);
    Enter({0, 0, 10});
    EXPECT_EQ(Game().Ant.Value(), 12) << "carrying a potion: no deposit";
    EXPECT_EQ(Game().Coins.Value(), 30) << "an open point is not paid";
    Leave();
    // Empties the hands by the flag alone, without a slot. The deposit that follows shows that the
    // flag is what the body goes by, as the Crab bottle has not been hidden here.
    r.body->pickUpColba = false;
    Enter({0, 0, 10});
    EXPECT_EQ(Game().Ant.Value(), 0);
    // Twelve parts exceed maxRes (10), yet the whole purse of Ant is handed over. The bound of 11
    // leaves room for up to one unit gone from the point by the time it is read.
    EXPECT_GE(p->curRes, 11.f);
    EXPECT_EQ(Game().Coins.Value(), 30);
}

// Follows one finished potion through three visits: refused while Scorpoion is carried, then the
// hands are emptied through a slot, then taken. The point and the slot stand on opposite sides of
// the origin, so one visit cannot touch both.
TEST_F(Base, AReadyPotionWaitsInThePointUntilTheHandsAreEmpty) {
    ReceptionPoint* p = Point(0, ResType::Ant, {0, 0, 10});
    ColbaPlaceHolder* slot = Slot(0, {0, 0, -10});
    // Puts the point into its finished state by hand instead of waiting out makeTime. The arrow is
    // set along with the flag because taking the potion has to clear both.
    p->MakeDone = true;
    p->arrow->SetActive(true);
    r.body->SetColba(ResType::Scorpoion);
    Enter({0, 0, 10});
    EXPECT_TRUE(p->MakeDone) << "the finished potion is not lost";
    EXPECT_TRUE(p->arrow->activeSelf());
    EXPECT_TRUE(Carrying(ResType::Scorpoion));
    Leave();
    Enter({0, 0, -10});
    ASSERT_TRUE(slot->Full);
    ASSERT_FALSE(r.body->pickUpColba);
    Leave();
    Enter({0, 0, 10});
    EXPECT_TRUE(Carrying(ResType::Ant));
    EXPECT_FALSE(p->MakeDone);
    EXPECT_FALSE(p->arrow->activeSelf());
}

TEST_F(Base, TakingAPotionShowsItNotifiesTheSlotsAndTheFirstOneShowsTheMachine) {
    int pickUps = 0;
    r.body->pickUp.Subscribe(this, [&] { ++pickUps; });
    // The value 1 marks the first potion made, and it is what brings up the message and the light.
    // It has to be set before SetColba(), which reacts within the call.
    Game().MakeBottels.SetValue(1);
    r.body->SetColba(ResType::Bron);
    EXPECT_TRUE(Carrying(ResType::Bron));
    EXPECT_EQ(pickUps, 1);
    EXPECT_EQ(Massage(), "将药水安装到机器");
    EXPECT_TRUE(lights[1]->activeSelf());
    r.body->SetColba(ResType::Ant);
    EXPECT_TRUE(Carrying(ResType::Bron)) << "one potion at a time";
    EXPECT_FALSE(r.colbas[0]->activeSelf());
    EXPECT_EQ(pickUps, 1);

    // Undoes what the first potion left behind: the full hands, the light and the message.
    // Otherwise the checks below would see the old hint and could not tell whether the second
    // potion raised one.
    r.body->pickUpColba = false;
    lights[1]->SetActive(false);
    massageText->text.clear();
    Game().MakeBottels.SetValue(2);
    r.body->SetColba(ResType::Crab);
    EXPECT_EQ(pickUps, 2);
    EXPECT_EQ(Massage(), "");
    EXPECT_FALSE(lights[1]->activeSelf());
}

// Tries the locked slot first, because a refusal leaves the potion in the hands for the open one.
// The last visit brings a second potion to the slot just filled, so being full is the one thing
// that has changed.
TEST_F(Base, ASlotTakesTheCarriedPotionOnlyWhenOpenAndEmpty) {
    ColbaPlaceHolder* open = Slot(0, {0, 0, -10});
    ColbaPlaceHolder* locked = Slot(2, {10, 0, -10});
    ASSERT_TRUE(open->IsOpen);
    ASSERT_FALSE(locked->IsOpen);
    r.body->SetColba(ResType::Crab);
    Enter({10, 0, -10});
    EXPECT_TRUE(Carrying(ResType::Crab)) << "a locked slot refuses";
    Leave();
    Enter({0, 0, -10});
    EXPECT_FALSE(r.body->pickUpColba);
    for (GameObject* c : r.colbas) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(open->Full);
    EXPECT_EQ(station->ResTypes, std::vector<ResType>{ResType::Crab});
    Leave();
    r.body->SetColba(ResType::Ant);
    Enter({0, 0, -10});
    EXPECT_TRUE(Carrying(ResType::Ant)) << "a full slot refuses";
}

TEST_F(Base, TheFourthSlotOffersItselfWhileUnlockedAndClosed) {
    // Set before the slot is built, so the slot finds it at its own start. It makes slot 3 active
    // but not open, the state in which entering shows the offer and leaving hides it.
    Game().OpenHolder.SetValue(true);
    ColbaPlaceHolder* fourth = Slot(3, {0, 0, -10});
    ASSERT_TRUE(fourth->isActive);
    ASSERT_FALSE(fourth->IsOpen);
    Enter({0, 0, -10});
    EXPECT_TRUE(colbaPlace->gameObject()->activeSelf());
    Leave();
    EXPECT_FALSE(colbaPlace->gameObject()->activeSelf());
}

// Walks the whole cycle on one body: human to monster, back to human, and then the H event alone.
// Each stage starts from the state the one before left, so the blocks cannot be reordered.
TEST_F(Base, TheTransformationShowsThePotionPartsAndHandsOverToTheMonster) {
    Build(te.engine(), [&] {
        for (const char* name : {"AntPart", "ScorpionPart", "CrabPart", "BronPart"}) {
            GameObject* part = te.Create(name, r.body->transform());
            if (name[0] == 'A') r.body->partsStatic.Ant.push_back(part);
            if (name[0] == 'S') r.body->partsStatic.Scorpion.push_back(part);
            if (name[0] == 'C') r.body->partsStatic.Crab.push_back(part);
            if (name[0] == 'B') r.body->partsStatic.Bron.push_back(part);
        }
    });
    // The body keeps a pointer to this vector and makes no copy, so it must outlive every use of
    // the body's list in the test. Crab appears twice to show that a repeated kind just shows its
    // part.
    std::vector<ResType> kinds{ResType::Crab, ResType::Crab, ResType::Ant};
    r.body->StartTransform(kinds);
    EXPECT_EQ(r.body->curTypeTransform, &kinds) << "the station's own list, not a copy";
    EXPECT_TRUE(r.player->Stop);
    EXPECT_TRUE(r.body->transformation);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 20);
    EXPECT_TRUE(r.body->partsStatic.Ant[0]->activeSelf());
    EXPECT_TRUE(r.body->partsStatic.Crab[0]->activeSelf());
    EXPECT_FALSE(r.body->partsStatic.Scorpion[0]->activeSelf());
    EXPECT_FALSE(r.body->partsStatic.Bron[0]->activeSelf());

    // Walking into the machine again while transforming does not call the station.
    Enter({-10, 0, 0});
    EXPECT_FALSE(particles->isPlaying());
    Leave();

    // Puts a chop state on the animator so that the reset to 0 below proves something; the end of
    // the agony has to clear a chop that was still running.
    r.humanAnimator->SetInteger("StateBody", 12);
    r.humanAnimator->FireEvent("FinishAgonia");
    EXPECT_FALSE(r.body->gameObject()->activeSelf());
    EXPECT_TRUE(r.monster->gameObject()->activeSelf());
    EXPECT_FALSE(r.player->Stop);
    EXPECT_EQ(r.humanAnimator->GetInteger("StateBody"), 0);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 0);

    // Back in human form: state 21 until the back-transformation ends.
    r.player->IsDead = true;
    // Both flags are raised as they stand after a death, so that the end of the
    // back-transformation can be seen to clear them. The empty list passed next means human form,
    // which gives state 21 and not a monster.
    r.player->Stop = true;
    r.player->FinishTransform({});
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 21);
    EXPECT_FALSE(r.body->transformation);
    r.humanAnimator->FireEvent("FinishBackTransform");
    EXPECT_FALSE(r.player->IsDead);
    EXPECT_FALSE(r.player->Stop);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 0);

    // H swaps the bodies only.
    r.body->StartTransform(kinds);
    // Compare with FinishAgonia above, which also swaps the bodies but releases Stop as well.
    r.humanAnimator->FireEvent("H");
    EXPECT_TRUE(r.monster->gameObject()->activeSelf());
    EXPECT_TRUE(r.player->Stop) << "H leaves the rest to the monster body";
}

TEST_F(Base, AnEntryIntoTheMachineCallsTheStationWhenNotTransforming) {
    Enter({-10, 0, 0});
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FALSE(r.body->transformation) << "nothing installed: no transformation";
}

// Makes the same call in three situations: no point recorded, full hands, empty hands. The 7 in
// totalTime is a marker that must survive the first two and drop to 0 in the third. The recorded
// point is forgotten after a refusal too, so it has to be set again before each try.
TEST_F(Base, TheRewardedPotionComesOnlyIntoEmptyHandsAndKeepsProgressOtherwise) {
    ReceptionPoint* p = Point(0, ResType::Scorpoion, {0, 0, 10});
    p->totalTime = 7.f;
    r.body->GetRewardetPotion();  // no point recorded
    EXPECT_FALSE(r.body->pickUpColba);
    EXPECT_FLOAT_EQ(p->totalTime, 7.f);

    r.body->SetColba(ResType::Ant);
    r.body->RPoint = p;
    r.body->GetRewardetPotion();
    EXPECT_TRUE(Carrying(ResType::Ant));
    EXPECT_FLOAT_EQ(p->totalTime, 7.f) << "full hands: the point keeps its progress";
    EXPECT_FALSE(r.body->RPoint);

    r.body->pickUpColba = false;
    r.colbas[0]->SetActive(false);
    r.body->RPoint = p;
    r.body->GetRewardetPotion();
    EXPECT_TRUE(Carrying(ResType::Scorpoion));
    EXPECT_FLOAT_EQ(p->totalTime, 0.f);
    EXPECT_FALSE(r.body->RPoint);
}

TEST_F(Base, ThePointForARewardedPotionIsRecordedOnlyWhenItCouldGiveOne) {
    Build(te.engine(), [&] {
        te.Create("AdsHelper")->AddComponent<AdsHelper>();
        GameObject* panel = te.Create("ReceptionPanel", menu->transform());
        menu->ReceptionPanel = panel->AddComponent<ReceptionPanel>();
    });
    ReceptionPoint* open = Point(0, ResType::Ant, {0, 0, 10});
    ReceptionPoint* closed = Point(1, ResType::Scorpoion, {10, 0, 10});
    struct Case {
        const char* name;
        ReceptionPoint* point;
        bool tutor, carrying, ready, recorded;
    };
    // The first row is the one that records the point. Each row after it changes a single
    // condition, so a failure names the condition that was ignored.
    const Case cases[] = {
        {"open, brewing, empty hands, tutorial over", open, false, false, false, true},
        {"during the tutorial", open, true, false, false, false},
        {"carrying a potion", open, false, true, false, false},
        {"a potion is ready", open, false, false, true, false},
        {"a closed point", closed, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game().Tutor.SetValue(c.tutor);
        r.body->pickUpColba = c.carrying;
        c.point->MakeDone = c.ready;
        Enter(c.point->transform()->position());
        EXPECT_EQ(r.body->RPoint.get() == c.point, c.recorded);
        // Opened by hand in every case, since an entry that records nothing need not have opened
        // it. Leaving then always has an open panel to hide.
        menu->ReceptionPanel->gameObject()->SetActive(true);
        Leave();
        EXPECT_FALSE(r.body->RPoint) << "leaving forgets the point";
        EXPECT_FALSE(menu->ReceptionPanel->gameObject()->activeSelf()) << "and hides the panel";
    }
}

// Fills slot 1 with Ant first and slot 0 with Crab second. The station's list comes out as Ant,
// Crab, so it follows the order of installing and not the slot ids.
TEST_F(Base, APotionGoesFromThePointThroughASlotIntoTheStationsTransformation) {
    // Set before the slots are built, so that slot 1 finds its mark in place when it starts.
    Game().StationPoints[1] = true;
    ReceptionPoint* point = Point(0, ResType::Crab, {0, 0, 10});
    ColbaPlaceHolder* first = Slot(0, {0, 0, -10});
    ColbaPlaceHolder* second = Slot(1, {10, 0, -10});
    r.body->SetColba(ResType::Ant);
    Enter({10, 0, -10});
    ASSERT_TRUE(second->Full);
    Leave();
    point->MakeDone = true;
    Enter({0, 0, 10});
    ASSERT_TRUE(Carrying(ResType::Crab));
    Leave();
    Enter({0, 0, -10});
    ASSERT_TRUE(first->Full);
    Leave();
    ASSERT_EQ(station->ResTypes, (std::vector<ResType>{ResType::Ant, ResType::Crab}));

    Enter({-10, 0, 0});
    EXPECT_TRUE(r.body->transformation);
    EXPECT_EQ(r.body->curTypeTransform, &station->ResTypes);
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 20);
    EXPECT_TRUE(r.player->Stop);
    r.humanAnimator->FireEvent("FinishAgonia");
    EXPECT_TRUE(r.monster->gameObject()->activeSelf());
    // The monster body has a list of its own, compared here by content, while the human body
    // points at the station's. That is why the station's restart below empties what the human body
    // sees.
    EXPECT_EQ(r.monster->curTypeTransform, (std::vector<ResType>{ResType::Ant, ResType::Crab}));
    EXPECT_EQ(r.player->animator.get(), r.monsterAnimator);
    // Leaving the base in monster form resets the station; the body sees its list emptied.
    station->Restart();
    EXPECT_TRUE(r.body->curTypeTransform->empty());
    EXPECT_FALSE(first->Full);
}

TEST_F(Base, TheEndOfTheTransformationOpensTheArenaDoorAndTheFirstPotionShowsTheMachine) {
    AddDoorsAndCamera(r);
    Build(te.engine(), [&] {
        GameObject* machine = te.Create("MachineTransform");
        machine->transform()->SetPosition({0, 0, 40});
        scene->MachineTransform = machine->transform();
    });
    te.Frame();
    Game().MakeBottels.SetValue(1);
    r.body->SetColba(ResType::Ant);
    EXPECT_FALSE(scene->Camera->Look) << "a tour to the machine";
    EXPECT_TRUE(r.player->Stop);
    // Must succeed before going on: the tour holds Stop, and the last check of the test reads Stop
    // again to see that the transformation released it.
    ASSERT_TRUE(RunUntil([&] { return !r.player->Stop; }, 10.0));

    std::vector<ResType> kinds{ResType::Ant};
    // Closed first, so that state 1 below can come from nothing but the end of the transformation.
    scene->Fight->Close();
    r.body->StartTransform(kinds);
    r.humanAnimator->FireEvent("FinishAgonia");
    EXPECT_EQ(DoorState(scene->Fight), 1);
    EXPECT_FALSE(r.player->Stop);
}

}  // namespace
}  // namespace player_test
