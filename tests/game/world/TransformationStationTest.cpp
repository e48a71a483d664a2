/*
 * Drives the transformation station and its four slots through direct calls, then checks the
 * flags, animator states, arrows and potion fills they leave, along with the saved record. In
 * these tests a World supplies the level, MakeStation wires the slots, and a frame has to run
 * before the slots' starting state can be read. From there potions go from SetColba into the
 * station's ResTypes list, and StartTransformation passes that list to the player's body. Tests
 * about saving close one World and start another from the text it returns.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "game/world/ColbaPlace.h"
#include "game/world/OpenBotton.h"

using namespace world_test;

namespace {
// The kind's number less one indexes the slot's models, so k has to be a real potion kind and not
// Null. The fill is read from the renderer's own material, so each slot's level is separate from
// that of the same kind in another slot.
float Fill(ColbaPlaceHolder* slot, ResType k) {
    return slot->colbas[static_cast<size_t>(k) - 1]->GetComponent<engine::MeshRenderer>()->material()->GetFloat("_Fill");
}
bool ModelShown(ColbaPlaceHolder* slot, ResType k) { return slot->colbas[static_cast<size_t>(k) - 1]->activeSelf(); }

// Makes the save text of a game in which slots 0 to count - 1 are already open. The flags go
// straight into the record, so no station is needed here; the slots pick them up when a World is
// started from the text.
std::string OpenSlots(int count) {
    World w;
    for (int i = 0; i < count; ++i) w.Game().StationPoints[static_cast<size_t>(i)] = true;
    return w.Close();
}
}  // namespace

TEST(TransformationStation, SlotsTakeOnePotionOnlyWhileOpenAndEmpty) {
    World w;
    w.MakeStation(4);
    w.t.Frame();
    ColbaPlaceHolder* s0 = w.Slot(0);
    ColbaPlaceHolder* s1 = w.Slot(1);
    EXPECT_TRUE(s0->IsOpen);  // open in a new game
    EXPECT_FALSE(s1->IsOpen);
    EXPECT_FALSE(s1->isActive);
    EXPECT_TRUE(s1->Lock->activeSelf());
    EXPECT_EQ(s0->animator->GetInteger("State"), 1);
    EXPECT_EQ(s1->animator->GetInteger("State"), 0);

    // Three refusals, each for a different reason: slot 1 is closed, Null is no potion, and slot 0
    // is already full by the time Ant is tried. Crab going in right after Null shows that the
    // refused call did not use up the slot.
    EXPECT_FALSE(s1->SetColba(ResType::Ant));
    EXPECT_FALSE(s0->SetColba(ResType::Null));
    EXPECT_TRUE(s0->SetColba(ResType::Crab));
    EXPECT_FALSE(s0->SetColba(ResType::Ant));
    EXPECT_TRUE(s0->Full);
    EXPECT_TRUE(ModelShown(s0, ResType::Crab));
    EXPECT_FALSE(ModelShown(s0, ResType::Ant));
    EXPECT_TRUE(s0->colba->activeSelf());
    EXPECT_EQ(Fill(s0, ResType::Crab), 1.f);
    EXPECT_EQ(w.Game().SetStation[0], ResType::Crab);
    // One entry after four calls: refused potions must leave neither a list entry nor a count
    // behind.
    EXPECT_EQ(w.station->ResTypes, (std::vector<ResType>{ResType::Crab}));
    EXPECT_EQ(w.station->colbasCount, 1);
    EXPECT_TRUE(w.station->arrowButton->activeSelf());
}

TEST(TransformationStation, APickedUpPotionPointsAtEveryOpenEmptySlotUntilItIsInstalled) {
    World w(OpenSlots(3));
    w.MakeStation(4);
    w.t.Frame();
    ASSERT_TRUE(w.Slot(2)->SetColba(ResType::Ant));
    // Raising the event by hand stands in for the player picking up a potion. Slots 0 to 2 are
    // open through the save and slot 2 is filled first, so open and empty, full, and locked slots
    // are all covered.
    w.body->pickUp.Raise();
    EXPECT_TRUE(w.Slot(0)->arrow->activeSelf());
    EXPECT_TRUE(w.Slot(1)->arrow->activeSelf());
    EXPECT_FALSE(w.Slot(2)->arrow->activeSelf());  // full
    EXPECT_FALSE(w.Slot(3)->arrow->activeSelf());  // locked
    // Filling slot 1 has to clear the arrow on slot 0 too, although slot 0 is still empty.
    ASSERT_TRUE(w.Slot(1)->SetColba(ResType::Ant));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.Slot(i)->arrow->activeSelf()) << i;
    // Two potions of one kind are two entries.
    EXPECT_EQ(w.station->ResTypes, (std::vector<ResType>{ResType::Ant, ResType::Ant}));
}

TEST(TransformationStation, TheButtonOpensTheMachineOnlyWithAPotionInstalled) {
    World w;
    w.MakeStation(4);
    OpenBotton* button = nullptr;
    engine::Collider* playerCollider = nullptr;
    engine::Collider* otherCollider = nullptr;
    w.Build([&] {
        GameObject* b = w.Obj("Button");
        button = b->AddComponent<OpenBotton>();
        button->animatorBotton = b->AddComponent<engine::Animator>();
        button->station = w.station;
        // The collider sits on the player's own object, which lets the button tell the player from
        // the crate.
        playerCollider = w.player->gameObject()->AddComponent<engine::CapsuleCollider>();
        otherCollider = w.Obj("Crate")->AddComponent<engine::BoxCollider>();
    });
    w.t.Frame();
    // The trigger is called directly, so no physics contact is needed. The crate comes first,
    // while the button is still at state 0, to show that it changes nothing.
    button->OnTriggerEnter(otherCollider);
    EXPECT_EQ(button->animatorBotton->GetInteger("State"), 0);
    button->OnTriggerEnter(playerCollider);
    EXPECT_EQ(button->animatorBotton->GetInteger("State"), 1);  // the button still animates
    EXPECT_EQ(w.station->animatorColba->GetInteger("State"), 0);
    EXPECT_FALSE(w.station->arrow->activeSelf());
    // The press falls back to state 0 by itself within 0.35 seconds.
    w.t.Seconds(0.35);
    EXPECT_EQ(button->animatorBotton->GetInteger("State"), 0);

    w.Slot(0)->SetColba(ResType::Bron);
    button->OnTriggerEnter(playerCollider);
    EXPECT_EQ(w.station->animatorColba->GetInteger("State"), 1);
    EXPECT_TRUE(w.station->arrow->activeSelf());
    EXPECT_FALSE(w.station->arrowButton->activeSelf());
}

TEST(TransformationStation, TransformationHandsTheListToTheBodyAndDrainsThePotionsInTwoSeconds) {
    World w(OpenSlots(2));
    w.MakeStation(4);
    engine::ParticleSystem* particles = nullptr;
    w.Build([&] {
        particles = w.Obj("Particles", w.station->gameObject())->AddComponent<engine::ParticleSystem>();
        // With playing on awake turned off, particles seen playing later must have been started by
        // StartTransformation.
        particles->playOnAwake = false;
        w.station->PlayParticles.push_back(particles);
    });
    w.t.Frame();
    w.Slot(0)->SetColba(ResType::Scorpoion);
    w.Slot(1)->SetColba(ResType::Ant);
    w.station->OpenStation();
    w.station->StartTransformation();
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(w.body->curTypeTransform, &w.station->ResTypes);  // the list itself, not a copy
    EXPECT_FALSE(w.Game().Tutor.Value());  // a scorpion potion ends the tutorial's ad block
    EXPECT_TRUE(w.scene->CanShowAds);
    EXPECT_FALSE(w.station->arrow->activeSelf());
    w.t.Seconds(1);
    // The fill falls evenly from 1 to 0 over two seconds, so one second leaves about 0.5; the
    // tolerance absorbs the frame steps.
    EXPECT_NEAR(Fill(w.Slot(0), ResType::Scorpoion), 0.5f, 0.02f);
    // The saved kind stays until the drain ends, so a game closed halfway still has its potion.
    EXPECT_EQ(w.Game().SetStation[0], ResType::Scorpoion);
    // 2.1 seconds in all, just past the end of the drain.
    w.t.Seconds(1.1);
    EXPECT_EQ(w.Game().SetStation[0], ResType::Null);
    EXPECT_EQ(w.Game().SetStation[1], ResType::Null);
    EXPECT_TRUE(w.Slot(0)->Full);  // full and visible until the reset
    EXPECT_TRUE(ModelShown(w.Slot(0), ResType::Scorpoion));
    // 3.1 seconds since the start, by which time the particles have stopped as well.
    w.t.Seconds(1);
    EXPECT_FALSE(particles->isPlaying());

    w.station->Restart();
    EXPECT_TRUE(w.station->ResTypes.empty());
    EXPECT_EQ(w.station->colbasCount, 0);
    EXPECT_EQ(w.station->animatorColba->GetInteger("State"), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(w.Slot(i)->Full) << i;
        EXPECT_FALSE(w.Slot(i)->colba->activeSelf()) << i;
    }
    EXPECT_FALSE(ModelShown(w.Slot(0), ResType::Scorpoion));
    // The drain left this material at 0; Restart fills it again even though the model is now
    // hidden, ready for the next potion.
    EXPECT_EQ(Fill(w.Slot(0), ResType::Scorpoion), 1.f);
}

TEST(TransformationStation, EnteringWithoutAPotionOnlyPlaysTheParticles) {
    World w;
    w.MakeStation(4);
    engine::ParticleSystem* particles = nullptr;
    w.Build([&] {
        particles = w.Obj("Particles", w.station->gameObject())->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        w.station->PlayParticles.push_back(particles);
    });
    w.t.Frame();
    w.station->StartTransformation();
    EXPECT_TRUE(particles->isPlaying());
    // With no potion installed the body is never given a list, and the tutorial flag stays as it
    // was.
    EXPECT_EQ(w.body->curTypeTransform, nullptr);
    EXPECT_TRUE(w.Game().Tutor.Value());
    w.t.Seconds(3.1);
    EXPECT_FALSE(particles->isPlaying());
}

TEST(TransformationStation, PotionsInstalledWhenTheGameClosedAreInstalledAgain) {
    std::string stored;
    {
        World w(OpenSlots(2));
        w.MakeStation(4);
        w.t.Frame();
        w.Slot(0)->SetColba(ResType::Crab);
        w.Slot(1)->SetColba(ResType::Bron);
        w.station->StartTransformation();
        w.t.Seconds(1);  // closed before the potions have drained
        stored = w.Close();
    }
    // Only the text survives from the first World, which is gone by now. Its drain was half done,
    // yet both kinds were still saved, so they come back with a full fill of 1 and in slot order.
    World w(stored);
    w.MakeStation(4);
    w.t.Frame();
    EXPECT_TRUE(w.Slot(0)->Full);
    EXPECT_TRUE(ModelShown(w.Slot(1), ResType::Bron));
    EXPECT_EQ(Fill(w.Slot(1), ResType::Bron), 1.f);
    EXPECT_EQ(w.station->ResTypes, (std::vector<ResType>{ResType::Crab, ResType::Bron}));
    EXPECT_TRUE(w.station->arrowButton->activeSelf());
}

TEST(TransformationStation, FirstPotionTutorialMessages) {
    {
        World w;
        w.MakeStation(4);
        w.t.Frame();
        // The tutorial values are set before the potion goes in, because the message and the light
        // are checked straight after SetColba.
        w.Game().MakeBottels.SetValue(1);
        w.Game().TutorialStep.SetValue(9);
        w.Slot(0)->SetColba(ResType::Ant);
        EXPECT_EQ(w.Message(), "上去改造 ");
        EXPECT_TRUE(w.lights[3]->activeSelf());
        w.station->StartTransformation();
        w.t.Seconds(3.1);
        EXPECT_EQ(w.Message(), "go to the arena and destroy the monsters");
    }
    // The same steps with a bottle count of 2 must show no message and light nothing.
    World later;
    later.MakeStation(4);
    later.t.Frame();
    later.Game().MakeBottels.SetValue(2);
    later.Slot(0)->SetColba(ResType::Ant);
    later.station->StartTransformation();
    later.t.Seconds(3.1);
    // Asks whether the line is shown, since Message() returns the last text even when it is
    // hidden.
    EXPECT_FALSE(later.MessageShown());
    EXPECT_FALSE(later.lights[3]->activeSelf());
}

TEST(TransformationStation, TheFourthSlotIsOfferedThenOpenedByTheReward) {
    std::string stored;
    {
        World w;
        w.MakeStation(4);
        w.t.Frame();
        ColbaPlaceHolder* s3 = w.Slot(3);
        // On slot 3 Open() only makes the offer: the lock goes and the panel appears, but the slot
        // still refuses potions. The offer is saved in OpenHolder while StationPoints[3] stays
        // false, which is why the next launch offers it again.
        s3->Open();
        EXPECT_TRUE(s3->isActive);
        EXPECT_FALSE(s3->IsOpen);
        EXPECT_FALSE(s3->Lock->activeSelf());
        EXPECT_TRUE(s3->panel->activeSelf());
        EXPECT_TRUE(w.Game().OpenHolder.Value());
        EXPECT_FALSE(w.Game().StationPoints[3]);
        EXPECT_FALSE(s3->SetColba(ResType::Ant));
        stored = w.Close();
    }
    {
        World w(stored);
        w.MakeStation(4);
        w.t.Frame();
        ColbaPlaceHolder* s3 = w.Slot(3);
        EXPECT_TRUE(s3->isActive);  // still offered after a restart
        EXPECT_TRUE(s3->panel->activeSelf());
        // This call is what really opens the slot, and the third launch finds it open with no
        // panel.
        s3->OpenThree();
        EXPECT_TRUE(s3->IsOpen);
        EXPECT_FALSE(s3->panel->activeSelf());
        EXPECT_EQ(s3->animator->GetInteger("State"), 1);
        stored = w.Close();
    }
    World w(stored);
    w.MakeStation(4);
    w.t.Frame();
    EXPECT_TRUE(w.Slot(3)->IsOpen);
    EXPECT_FALSE(w.Slot(3)->panel->activeSelf());
    EXPECT_TRUE(w.Slot(3)->SetColba(ResType::Crab));
}

TEST(TransformationStation, FreeOpeningOfSlotsOneAndTwo) {
    World w;
    w.MakeStation(4);
    w.t.Frame();
    // Unlike slot 3, slot 2 opens and is saved at once, and its neighbour stays closed.
    w.Slot(2)->Open();
    EXPECT_TRUE(w.Slot(2)->IsOpen);
    EXPECT_TRUE(w.Slot(2)->isActive);
    EXPECT_FALSE(w.Slot(2)->Lock->activeSelf());
    EXPECT_TRUE(w.Game().StationPoints[2]);
    EXPECT_EQ(w.Slot(2)->animator->GetInteger("State"), 1);
    EXPECT_FALSE(w.Slot(1)->IsOpen);
}

TEST(TransformationStation, CoinPaymentsIntoASlotAddTenPerCall) {
    World w;
    w.MakeStation(4);
    // Set before the first frame, so the label already reads 25 when it is checked.
    w.Slot(1)->cost = 25;
    w.t.Frame();
    EXPECT_EQ(w.Slot(1)->costText->text, "25");
    // Each call pays ten whatever the argument of 1 suggests: 10, then 20, leaving 5 on the label.
    // The running sum is saved, so part payments are kept.
    w.Slot(1)->Open(1);
    w.Slot(1)->Open(1);
    EXPECT_EQ(w.Slot(1)->curentCost, 20);
    EXPECT_EQ(w.Game().StationPointsCoin[1], 20);
    EXPECT_EQ(w.Slot(1)->costText->text, "5");
    EXPECT_FALSE(w.Slot(1)->IsOpen);
    // The third payment passes the cost, 20 + 10 against 25, and a price that is not a multiple of
    // ten still opens the slot.
    w.Slot(1)->Open(1);
    EXPECT_TRUE(w.Slot(1)->IsOpen);
    EXPECT_TRUE(w.Slot(1)->isActive);  // unlocked through the scene's lock check
    EXPECT_TRUE(w.Game().StationPoints[1]);
}

TEST(TransformationStation, TheFourthSlotOfferWithoutAnAdvertisementHidesAndLeavesItClosed) {
    World w;
    // The ads are created but not initialised, so none is ready when the offer asks for one.
    w.MakeAds();
    w.MakeStation(4);
    ColbaPlace* offer = nullptr;
    w.Build([&] { offer = w.Obj("ColbaPlace")->AddComponent<ColbaPlace>(); });
    w.t.Frame();
    w.Slot(3)->Open();
    offer->GetMoney();
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    w.t.Seconds(2);
    EXPECT_FALSE(w.Slot(3)->IsOpen);
}

TEST(TransformationStation, AGrantedRewardOpensTheFourthSlotAndAnAdClosedEarlyDoesNot) {
    // Each case gets a fresh World, so a slot opened by the first cannot leak into the second.
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        World w;
        w.MakeStation(4);
        ColbaPlace* offer = nullptr;
        w.Build([&] { offer = w.Obj("ColbaPlace")->AddComponent<ColbaPlace>(); });
        w.MakeReadyAds();
        w.Slot(3)->Open();
        offer->GetMoney();
        EXPECT_FALSE(offer->gameObject()->activeSelf());
        // Without this check the closed-early case would pass even if no ad had been shown.
        ASSERT_NE(w.AdService().currentAd(), nullptr);
        // Closed at once, well before the reward that comes after about a second and a half.
        if (!watched) w.AdService().CloseAd();
        // Long enough for a watched ad to grant its reward and close at two seconds.
        w.t.Seconds(3);
        EXPECT_EQ(w.Slot(3)->IsOpen, watched);
        EXPECT_EQ(w.Game().StationPoints[3], watched);
        // Game time has to be running at normal speed again after either ending.
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
    }
}
