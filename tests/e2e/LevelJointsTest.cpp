// Where the level's objects meet, played in the default level from a saved record: the rewarded
// potion offer at a brewing reception point, the transformation station after a monster form that
// ends early and after the exit trigger, and the wave chests' arrows as the waves come round. The
// player is placed where a player would walk to (the bodies' contact volumes do the rest); the
// screens are worked through their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "e2e/E2eFiles.h"
#include "e2e/GameSession.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/ui/UIModel.h"
#include "game/monsters/DamagMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/world/Chest.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/TransformationStation.h"

using e2e::E2eFiles;
using e2e::GameSession;
using engine::Vector3;
using L = LevelLayout;

namespace {

GameData& Game() { return GameSession::Game(); }
GameScene* Scene() { return GameSession::Scene(); }

// A record past the tutorial; `extra` adds fields of the saved "Game" record.
std::string Record(const std::string& extra) {
    return R"({"Game":{"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},)"
           R"("MakeBottels":{"Value":3},"CanShowAds":{"Value":true})" +
           (extra.empty() ? "" : "," + extra) + "}}";
}

void NoAdvertisements(engine::Engine& e) { e.system<engine::AdsMediationService>().behaviour.fillRate = 0.0; }
void AdvertisementsAlways(engine::Engine& e) { e.system<engine::AdsMediationService>().behaviour.fillRate = 1.0; }

// Frames without the bot until `done` holds (game time paused under an ad still counts frames).
bool Until(GameSession& s, const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        s.Idle(1.0 / 60.0);
        if (done()) return true;
    }
    return false;
}

// The player walks to `at` (both bodies follow the controller).
void Place(Vector3 at) {
    Player* p = GameSession::PlayerController();
    ASSERT_NE(p, nullptr);
    p->transform()->SetPosition({at.x, p->transform()->position().y, at.z});
}

// Taps a button of a screen form at its centre, as a player's finger would.
bool Tap(const std::string& form, const std::string& button) {
    engine::Button* b = engine::UI::FindButton(form, button);
    auto* rt = b ? b->GetComponent<engine::RectTransform>() : nullptr;
    return rt && engine::UI::IsShown(b->gameObject()) && engine::UI::TapOn(*rt);
}

bool Shown(const std::string& form) { return BotEyes::FormShown(form); }

// What a player sees of the level now.
BotEyes Eyes() {
    BotEyes eyes;
    eyes.Refresh();
    return eyes;
}

// Steps on the start button, walks into the opened machine and waits for the monster form.
void Transform(GameSession& s) {
    Place(L::kStartButton);
    ASSERT_TRUE(Until(s, [] { return Eyes().MachineOpen(); }, 3));
    Place(L::kMachine);
    ASSERT_TRUE(Until(s, [] { return Eyes().InMonsterForm(); }, 10));
}

// The monster body takes a fatal blow and the player declines the revive.
void DieAndDecline(GameSession& s) {
    GameSession::PlayerController()->ModelMonster->SetDamage(1e6f);
    ASSERT_TRUE(Shown("DeadPanel"));
    ASSERT_TRUE(Until(s, [] { return BotEyes::ButtonShown("DeadPanel", "NoThanks"); }, 3));
    ASSERT_TRUE(Tap("DeadPanel", "NoThanks"));
    ASSERT_TRUE(Until(s, [&] { return !Eyes().InMonsterForm(); }, 10));
}

// ---- The rewarded potion offer --------------------------------------------------------------

// Ten spider parts carried to the open spider point: they fund 20 s of brewing.
const std::string kTenSpiderParts = R"("Ant":{"Value":10})";

ReceptionPoint* SpiderPoint() { return Scene()->points[0].get(); }
void StandAtSpiderPoint() { Place(L::kReceptionPoints[0] + Vector3{0.8f, 0, 0}); }
void WalkAway() { Place(L::kPlayerStart); }

TEST(ReceptionOffer, ShownAtABrewingPointWithEmptyHandsAndGoneWhenThePlayerWalksOn) {
    E2eFiles files("offer-decline");
    files.Store(Record(kTenSpiderParts));
    GameSession s(files.prefs(), 1, NoAdvertisements);
    s.Idle(1.0);
    ASSERT_NE(Scene(), nullptr);
    ReceptionPoint* point = SpiderPoint();
    EXPECT_FALSE(Shown("ReceptionPanel")) << "nothing brews yet";

    StandAtSpiderPoint();
    ASSERT_TRUE(Until(s, [&] { return point->make.Running(); }, 2)) << "the parts are deposited and brew";
    ASSERT_TRUE(Until(s, [] { return Shown("ReceptionPanel"); }, 0.5));
    engine::Button* offer = engine::UI::FindButton("ReceptionPanel", "GetPotion");
    ASSERT_NE(offer, nullptr);
    const engine::Rect r = engine::UI::ScreenRect(*offer->GetComponent<engine::RectTransform>());
    EXPECT_GT(r.width * r.height, 0.f) << "the offer's button is on screen";

    // Declining is walking on: the panel goes, the point brews on.
    const float before = point->totalTime;
    WalkAway();
    s.Idle(0.2);
    EXPECT_FALSE(Shown("ReceptionPanel"));
    s.Idle(2.0);
    EXPECT_TRUE(point->make.Running());
    EXPECT_GT(point->totalTime, before + 1.9f);
    // Back at the point, the offer is made again.
    StandAtSpiderPoint();
    EXPECT_TRUE(Until(s, [] { return Shown("ReceptionPanel"); }, 1));
    // With no advertisement to show, the button does nothing: the point goes on.
    const float progress = point->totalTime;
    ASSERT_TRUE(Tap("ReceptionPanel", "GetPotion"));
    s.Idle(0.5);
    EXPECT_EQ(Eyes().CarriedPotion(), ResType::Null);
    EXPECT_GT(point->totalTime, progress);
}

TEST(ReceptionOffer, AWatchedAdvertisementGivesThePotionAndOneClosedEarlyLetsThePointBrewOn) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        E2eFiles files(watched ? "offer-watched" : "offer-closed");
        files.Store(Record(kTenSpiderParts));
        GameSession s(files.prefs(), 1, AdvertisementsAlways);
            s.Idle(1.0);
        ReceptionPoint* point = SpiderPoint();
        StandAtSpiderPoint();
        ASSERT_TRUE(Until(s, [] { return Shown("ReceptionPanel"); }, 3));
        AdsHelper* ads = AdsHelper::Instance();
        auto& service = s.engine().system<engine::AdsMediationService>();
        ASSERT_TRUE(Until(s, [&] { return service.IsRewardedAdReady(ads->rewardedAdUnitId); }, 10));
        const float progress = point->totalTime;
        const float funded = point->curMakeTime;
        ASSERT_TRUE(Tap("ReceptionPanel", "GetPotion"));
        ASSERT_TRUE(Until(s, [] { return BotEyes::AdOnScreen(); }, 1));
        if (!watched) {
            s.Idle(1.0);
            service.CloseAd();
        }
        ASSERT_TRUE(Until(s, [] { return !BotEyes::AdOnScreen(); }, 60));
        s.Idle(0.2);
        EXPECT_FALSE(Shown("ReceptionPanel")) << "the offer is used up for now";
        if (watched) {
            EXPECT_EQ(Eyes().CarriedPotion(), ResType::Ant);
            EXPECT_LT(point->totalTime, 1.5f) << "the point starts its next potion";
            EXPECT_TRUE(point->make.Running()) << "the parts still stored brew on";
        } else {
            EXPECT_EQ(Eyes().CarriedPotion(), ResType::Null);
            EXPECT_GE(point->totalTime, progress) << "the brew goes on from where it was";
            EXPECT_LE(point->curMakeTime, funded);
            EXPECT_TRUE(point->make.Running());
        }
        s.Idle(1.0);
        EXPECT_FALSE(Shown("ReceptionPanel")) << "no second offer before the rewarded cooldown";
    }
}

TEST(ReceptionOffer, NotMadeWhileTheHandsHoldAPotion) {
    E2eFiles files("offer-full-hands");
    // Fifteen parts stored and a potion half a second from ready: the player takes it and the point
    // brews the next one from what is left.
    files.Store(Record(R"("AntStation":{"Value":15},"AntStationFill":{"Value":19.5})"));
    GameSession s(files.prefs(), 1, AdvertisementsAlways);
    s.Idle(1.0);
    ReceptionPoint* point = SpiderPoint();
    StandAtSpiderPoint();
    ASSERT_TRUE(Until(s, [] { return Eyes().CarriedPotion() == ResType::Ant; }, 3));
    ASSERT_TRUE(Until(s, [&] { return point->make.Running(); }, 1));
    for (int i = 0; i < 60; ++i) {
        s.Idle(1.0 / 60.0);
        ASSERT_FALSE(Shown("ReceptionPanel")) << "frame " << i;
    }
}

// ---- The transformation station -------------------------------------------------------------

// One spider potion installed in slot 0.
const std::string kSpiderPotionInstalled = R"("SetStation":[1,0,0,0])";

TEST(TransformationStation, AMonsterFormThatEndsBeforeTheExitLeavesNoPotionForASecondTransformation) {
    struct Case {
        const char* where;
        Vector3 at;  // where the monster falls, in the base
    };
    const Case cases[] = {{"on its way to the arena door", L::kArenaDoor + Vector3{0, 0, 3.f}},
                          {"where it appeared, in the machine", L::kMachine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        E2eFiles files("station-early-death");
        files.Store(Record(kSpiderPotionInstalled));
        GameSession s(files.prefs(), 1, NoAdvertisements);
        s.Idle(1.0);
        TransformationStation* station = Scene()->Station.get();
        ColbaPlaceHolder* slot = Scene()->colbas[0].get();
        ASSERT_EQ(station->colbasCount, 1);
        Transform(s);
        // The monster dies before it reaches the exit trigger past the arena door.
        Place(c.at);
        s.Idle(0.5);
        ASSERT_EQ(L::ZoneOf(Eyes().PlayerPosition()), L::Zone::Base);
        DieAndDecline(s);
        s.Idle(0.5);
        EXPECT_FALSE(Eyes().InMonsterForm());

        // The potion was used by that transformation: the machine is reset and the slot is empty.
        EXPECT_EQ(station->colbasCount, 0);
        EXPECT_TRUE(station->ResTypes.empty());
        EXPECT_FALSE(slot->Full);
        EXPECT_FALSE(Eyes().Slot(0).full) << "no potion model stands in the slot";
        EXPECT_FALSE(Eyes().MachineOpen());
        EXPECT_FALSE(Eyes().DoorOpen(true));
        s.SettleSaves();
        EXPECT_EQ(files.Stored()->Game.SetStation[0], ResType::Null);

        // The start button and the machine give nothing now.
        Place(L::kStartButton);
        s.Idle(1.0);
        EXPECT_FALSE(Eyes().MachineOpen());
        Place(L::kMachine);
        s.Idle(5.0);
        EXPECT_FALSE(Eyes().InMonsterForm()) << "no second transformation from the same potion";
        EXPECT_FALSE(GameSession::PlayerController()->Model->transformation);
    }
}

TEST(TransformationStation, AfterTheResetTheSlotPointersShowExactlyTheSlotsThatCanTakeTheCarriedPotion) {
    struct Case {
        const char* what;
        bool installFirst;  // the carried potion goes into slot 1 before the transformation
    };
    for (const Case c : {Case{"carried into the machine", false}, Case{"installed first", true}}) {
        SCOPED_TRACE(c.what);
        E2eFiles files(c.installFirst ? "pointers-installed" : "pointers-carried");
        // Slots 0 and 1 open, a spider potion in slot 0, and a spider potion half a second from ready.
        files.Store(Record(kSpiderPotionInstalled +
                           R"(,"StationPoints":[true,true,false,false],"ReceptionPoints":[true,true,false,false],)"
                           R"("AntStation":{"Value":1},"AntStationFill":{"Value":19.5})"));
        GameSession s(files.prefs(), 1, NoAdvertisements);
            s.Idle(1.0);
        auto pointers = [&] {
            std::vector<int> lit;
            for (int id = 0; id < 4; ++id)
                if (Eyes().Slot(id).canTake) lit.push_back(id);
            return lit;
        };
        StandAtSpiderPoint();
        ASSERT_TRUE(Until(s, [] { return Eyes().CarriedPotion() == ResType::Ant; }, 3));
        EXPECT_EQ(pointers(), std::vector<int>{1}) << "only the open, empty slot points";
        if (c.installFirst) {
            Place(L::kSlots[1]);
            ASSERT_TRUE(Until(s, [] { return Eyes().CarriedPotion() == ResType::Null; }, 2));
            EXPECT_TRUE(pointers().empty());
        }
        Transform(s);
        EXPECT_TRUE(pointers().empty()) << "nothing points during the transformation";

        // The monster leaves the base: the machine is reset and every slot is empty again.
        Place(L::kArenaDoor + Vector3{0, 0, -3.5f});
        ASSERT_TRUE(Until(s, [&] { return Scene()->Station->colbasCount == 0; }, 1));
        EXPECT_FALSE(Eyes().Slot(0).full);
        const std::vector<int> expected = c.installFirst ? std::vector<int>{} : std::vector<int>{0, 1};
        EXPECT_EQ(pointers(), expected);
        // Back in human form the pointers are still right, and the carried potion goes in.
        DieAndDecline(s);
        EXPECT_EQ(pointers(), expected);
        if (!c.installFirst) {
            Place(L::kSlots[0]);
            ASSERT_TRUE(Until(s, [] { return Eyes().CarriedPotion() == ResType::Null; }, 2));
            EXPECT_TRUE(pointers().empty());
            EXPECT_TRUE(Eyes().Slot(0).full);
        }
    }
}

// ---- The wave chests ------------------------------------------------------------------------

// Kills the current wave's enemies as they come, until the wave is complete.
bool CompleteWave(GameSession& s) {
    return Until(s, [] {
        GameScene* sc = Scene();
        if (sc->FinishWave) return true;
        engine::GameObject* wave = sc->Wave[static_cast<size_t>(sc->WaveIndex())].get();
        for (DamagMonster* m : wave->GetComponentsInChildren<DamagMonster>(false))
            if (!m->IsDestroy) m->SetDamag(1e6f, Vector3::up());
        return false;
    }, 120);
}

// The chest of each wave object and whether its arrow is lit (shown or waiting to show with it).
std::vector<::Chest*> Chests() {
    std::vector<::Chest*> out;
    for (auto& w : Scene()->Wave) out.push_back(w->GetComponentInChildren<::Chest>(true));
    return out;
}
bool Lit(::Chest* c) { return c->arrow->activeSelf(); }

TEST(Chest, OnlyTheCurrentWavesChestLightsAndNoneWaitsLitForItsTurn) {
    E2eFiles files("chest-arrows");
    // The last wave object is the current one.
    files.Store(Record(kSpiderPotionInstalled + R"(,"CurentWave":{"Value":8})"));
    GameSession s(files.prefs(), 1, NoAdvertisements);
    s.Idle(1.0);
    const auto chests = Chests();
    ASSERT_EQ(chests.size(), 9u);
    const int first = Scene()->WaveIndex();
    ASSERT_EQ(first, 8);

    // Wave 9 is won (its enemies fall as they come), then the monster opens its chest through the
    // panel.
    ASSERT_TRUE(CompleteWave(s));
    EXPECT_TRUE(Eyes().Chest().lit);
    Transform(s);
    Place(L::kChest + Vector3{0, 0, 2.f});
    ASSERT_TRUE(Until(s, [] { return Shown("ChestPanel"); }, 2));
    ASSERT_TRUE(Until(s, [] { return BotEyes::ButtonShown("ChestPanel", "NoThanks"); }, 3));
    ASSERT_TRUE(Tap("ChestPanel", "NoThanks"));
    ASSERT_TRUE(Until(s, [] { return Game().CurentWave.Value() == 9; }, 10));

    // The waves come round: at each completion only the current wave's chest lights, and each chest
    // comes back on unlit with its wave.
    for (int wave = 9; wave <= 17; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        const int index = Scene()->WaveIndex();
        ASSERT_EQ(index, wave % 9);
        EXPECT_FALSE(Lit(chests[static_cast<size_t>(index)])) << "its wave has only begun";
        ASSERT_TRUE(CompleteWave(s));
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Lit(chests[static_cast<size_t>(i)]), i == index) << "chest " << i;
        Scene()->Chest->OpenPanel(1);  // opened without the advertisement
        ASSERT_TRUE(Until(s, [&] { return Game().CurentWave.Value() == wave + 1; }, 10));
    }
}

}  // namespace
