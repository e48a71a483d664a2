// The base's doors and its three small triggers: the arena door starts a stage for analytics, and
// the level header and the station reset follow the player through the base's entrances.
#include <gtest/gtest.h>

#include <string>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "game/world/EnterBase.h"
#include "game/world/ExitBase.h"
#include "game/world/ExitBaseMonster.h"
#include "game/world/TransformationStation.h"

using namespace props_test;

namespace {

// Doors use the animator parameter "state" in lower case, while the station's machine further down
// uses "State". The two names are not interchangeable.
int StateOf(Door* d) { return d->animator->GetInteger("state"); }

TEST(Door, OpeningTheArenaDoorReportsTheStageAboutToBeFoughtAndShowsItsArrow) {
    Props w;
    engine::LogCapture log;
    // Waves count from 0 and the reported stages from 1, so wave 4 has to be reported as stage 5.
    w.scene->curentWave = 4;
    // A value set by hand, so that StartTime can be compared with it exactly further down.
    w.clock->Set(2e9);
    w.fight->Open();
    EXPECT_EQ(StateOf(w.fight), Door::kOpen);
    EXPECT_TRUE(w.fight->arrow->activeSelf());
    EXPECT_TRUE(log.Contains("Start New stage"));
    const auto starts = w.Events("stage_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(std::get<int>(*starts[0].parameters.Find("stage_number")), 5);
    EXPECT_EQ(std::get<std::string>(*starts[0].parameters.Find("stage_name")), "");
    EXPECT_DOUBLE_EQ(w.app->StartTime, 2e9) << "the stage clock starts with the report";

    w.fight->Close();
    EXPECT_EQ(StateOf(w.fight), Door::kClosed);
    EXPECT_FALSE(w.fight->arrow->activeSelf());
    w.fight->Open();
    EXPECT_EQ(w.Events("stage_start").size(), 2u) << "every opening starts a stage";
}

TEST(Door, TheFarmDoorOnlyMoves) {
    Props w;
    GameObject* arrow = w.Obj("FarmArrow", w.farm->gameObject(), false);
    // The farm door is given an arrow just for this test, so that leaving it dark is a choice of
    // the door and not a lack of an arrow.
    w.farm->arrow = arrow;
    w.farm->Open();
    EXPECT_EQ(StateOf(w.farm), Door::kOpen);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(w.Events("stage_start").empty());
    // Opening left the arrow off, so it is lit by hand. Without this the check after Close would
    // pass whatever Close did.
    arrow->SetActive(true);
    w.farm->Close();
    EXPECT_EQ(StateOf(w.farm), Door::kClosed);
    EXPECT_FALSE(arrow->activeSelf()) << "closing hides an arrow whichever door it is";
    // The opening clip's end may call back; nothing happens and nothing is reported missing.
    engine::LogCapture log;
    // The capture starts just before the event, so the log holds what this call writes and nothing
    // from the moves above.
    w.farm->animator->FireEvent("FinishOpen");
    EXPECT_FALSE(log.Contains("no receiver"));
}

// The base's entrance, exit and monster exit as trigger volumes the player walks through.
class BaseTriggers : public ::testing::Test {
protected:
    Props w;
    TransformationStation* station = nullptr;
    engine::Animator* machine = nullptr;

    BaseTriggers() {
        w.Build([&] {
            Volume<EnterBase>("EnterBase", {0, 0, 10});
            Volume<ExitBase>("ExitBase", {0, 0, 20});
            Volume<ExitBaseMonster>("ExitBaseMonster", {0, 0, 30});
            GameObject* s = w.Obj("Station", nullptr);
            // Far off to the side, since the player walks along x = 0 and should not run into it.
            s->transform()->SetPosition({50, 0, 0});
            station = s->AddComponent<TransformationStation>();
            machine = w.Anim(s);
            station->animatorColba = machine;
            w.scene->Station = station;
        });
        // The walk starts outside the three volumes, and the frames let the physics settle before
        // a test makes its first move.
        w.PlaceBodyAt({0, 0, 0});
        w.t.Frame(2);
    }
    template <class T>
    void Volume(const std::string& name, Vector3 at) {
        GameObject* g = w.Obj(name);
        g->transform()->SetPosition(at);
        // 2 units deep, so the volume at z = 10 covers 9 to 11. With the centres 10 apart there
        // are gaps between them, and z = 15 lies in none.
        w.Trigger(g, {6, 4, 2});
        g->AddComponent<T>();
    }
    // Places the body directly at z without passing the points between, then gives the triggers
    // two frames to report the contact. A jump over a volume does not enter it.
    void WalkTo(float z) {
        w.PlaceBodyAt({0, 0, z});
        w.t.Frame(2);
    }
};

TEST_F(BaseTriggers, TheEntranceShowsTheLevelHeaderAndTheExitHidesIt) {
    EXPECT_FALSE(w.levelUI->gameObject()->activeSelf());
    WalkTo(10);
    EXPECT_TRUE(w.levelUI->gameObject()->activeSelf());
    WalkTo(15);
    EXPECT_TRUE(w.levelUI->gameObject()->activeSelf()) << "leaving the entrance changes nothing";
    WalkTo(20);
    EXPECT_FALSE(w.levelUI->gameObject()->activeSelf());
    WalkTo(10);
    EXPECT_TRUE(w.levelUI->gameObject()->activeSelf());
}

TEST_F(BaseTriggers, TheMonsterExitResetsTheStationAndClosesTheArenaDoor) {
    // The station is filled and the door opened beforehand, since the reset and the closing could
    // not be seen on an empty station or a closed door.
    station->ResTypes = {ResType::Ant, ResType::Crab};
    station->colbasCount = 2;
    w.fight->Open();
    WalkTo(30);
    EXPECT_TRUE(station->ResTypes.empty());
    EXPECT_EQ(station->colbasCount, 0);
    EXPECT_EQ(machine->GetInteger("State"), 2);
    EXPECT_EQ(StateOf(w.fight), Door::kClosed);
}

TEST_F(BaseTriggers, OnlyThePlayerControllerCounts) {
    // A body without the controller (an enemy, a thrown part) walking in changes nothing.
    GameObject* other = nullptr;
    w.Build([&] {
        other = w.Obj("Stranger");
        // With a rigidbody and a collider the stranger is a real moving body for the triggers.
        // What it lacks is the player controller, which is the condition under test.
        auto* rb = other->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        other->AddComponent<engine::SphereCollider>();
    });
    other->transform()->SetPosition({0, 0, 10});
    w.t.Frame(2);
    EXPECT_FALSE(w.levelUI->gameObject()->activeSelf());
    // One entry to lose: if the monster exit accepted this body, the reset would empty the list.
    station->ResTypes = {ResType::Ant};
    other->transform()->SetPosition({0, 0, 30});
    w.t.Frame(2);
    EXPECT_EQ(station->ResTypes.size(), 1u);
}

}  // namespace
