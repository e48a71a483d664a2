// The default level's animator controllers, played the way the game drives them: each action's
// clip raises the events the game waits for, in order, and the guarded actions are not cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/TestEngine.h"
#include "content/LevelAnimators.h"
#include "engine/anim/Anim.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;

namespace {

// Runs one controller on a single animator in an engine of its own and records the names of the
// events it raises, in order. Members are public so that tests can read the events and the current
// state directly.
class Played {
public:
    // The controller is set and the listener attached before the first frame, so events raised
    // from the very start are recorded too.
    explicit Played(LevelAnimators::Controller controller) {
        t.engine().BeginBuild();
        animator = t.Create("Model")->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        // The listener keeps a pointer to this object, so a Played must stay where it was
        // constructed and not be copied or moved.
        animator->eventRaised.Subscribe(this, [this](const std::string& e) { events.push_back(e); });
        t.engine().EndBuild();
        t.Frame();
    }
    // Sets the integer parameters, then plays `seconds`.
    void Play(const std::vector<std::pair<std::string, int>>& ints, double seconds) {
        // All parameters are set before any time passes, so the controller sees them together. The
        // monster's death relies on this, as it sets both StateBody and state to 66.
        for (const auto& [name, value] : ints) animator->SetInteger(name, value);
        t.Seconds(seconds);
    }
    // Declared before the engine, so it is constructed first and destroyed last and covers the
    // engine's start and shutdown.
    QuietLog quiet;
    TestEngine t;
    // Owned by the engine's scene, not by this class; valid only as long as t lives.
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

using Ints = std::vector<std::pair<std::string, int>>;
using Events = std::vector<std::string>;

// One row of the table below: the parameters that start an action, how long to play it, and what
// it must raise.
struct Action {
    const char* what;
    // A factory rather than a finished controller, so that each run builds its own.
    std::function<LevelAnimators::Controller()> controller;
    Ints set;
    // Long enough to reach the last expected event, yet short enough that a repeating clip does
    // not raise its first event again.
    double seconds;
    Events expected;  // the events, in order, of one pass of the action
};

}  // namespace

TEST(LevelAnimators, EveryControllerValidates) {
    // Door appears twice because its argument selects a different starting state, and both results
    // need to be valid.
    const std::vector<std::pair<const char*, LevelAnimators::Controller>> all = {
        {"HumanBody", LevelAnimators::HumanBody()},   {"MonsterBody", LevelAnimators::MonsterBody()},
        {"FarmMonster", LevelAnimators::FarmMonster()}, {"Melee", LevelAnimators::Melee()},
        {"MeleeNoRagdoll", LevelAnimators::MeleeNoRagdoll()}, {"Shooter", LevelAnimators::Shooter()},
        {"Charger", LevelAnimators::Charger()},       {"DoorOpen", LevelAnimators::Door(true)},
        {"DoorClosed", LevelAnimators::Door(false)},  {"Station", LevelAnimators::Station()},
        {"Slot", LevelAnimators::Slot()},             {"StartButton", LevelAnimators::StartButton()},
        {"Chest", LevelAnimators::Chest()},           {"ResourceBox", LevelAnimators::ResourceBox()},
        {"PiggyBank", LevelAnimators::PiggyBank()}};
    // The message after << is evaluated only when the check fails, that is, when the list is not
    // empty, so calling front() there is fine.
    for (const auto& [name, c] : all) EXPECT_TRUE(c->Validate().empty()) << name << ": " << c->Validate().front();
}

TEST(LevelAnimators, EachActionRaisesItsEventsInOrder) {
    // Parameter names and numbers belong to the controller: the farm monster and melee rows set
    // "State", the shooter and charger rows "state". StateBody 12 is a chop on HumanBody but the
    // scorpion attack on MonsterBody. The four monster attacks, 11 to 14, share one length and one
    // pair of events.
    const std::vector<Action> actions = {
        {"chop", LevelAnimators::HumanBody, {{"StateBody", 12}}, LevelAnimators::kChop + 0.05,
         {"VeaponTrail", "Bit", "VeaponTrailDeactive", "FinishHit"}},
        {"transformation", LevelAnimators::HumanBody, {{"state", 20}}, LevelAnimators::kTransform + 0.1, {"FinishAgonia"}},
        {"back-transformation", LevelAnimators::HumanBody, {{"state", 21}}, LevelAnimators::kBackTransform + 0.1,
         {"FinishBackTransform"}},
        {"human death", LevelAnimators::HumanBody, {{"state", 66}}, LevelAnimators::kHumanDeath + 0.1, {"FinishDead"}},
        {"spider attack", LevelAnimators::MonsterBody, {{"StateBody", 11}}, LevelAnimators::kMonsterAttack, {"Bit", "FinishHitMonster"}},
        {"scorpion attack", LevelAnimators::MonsterBody, {{"StateBody", 12}}, LevelAnimators::kMonsterAttack, {"Bit", "FinishHitMonster"}},
        {"crab attack", LevelAnimators::MonsterBody, {{"StateBody", 13}}, LevelAnimators::kMonsterAttack, {"Bit", "FinishHitMonster"}},
        {"bron attack", LevelAnimators::MonsterBody, {{"StateBody", 14}}, LevelAnimators::kMonsterAttack, {"Bit", "FinishHitMonster"}},
        {"monster death", LevelAnimators::MonsterBody, {{"StateBody", 66}, {"state", 66}}, LevelAnimators::kMonsterDeath + 0.1,
         {"FinishDie"}},
        {"bite", LevelAnimators::FarmMonster, {{"State", 2}}, LevelAnimators::kFarmBiteImpact + 0.05, {"FinishBit"}},
        {"melee blow", LevelAnimators::Melee, {{"State", 2}}, LevelAnimators::kMeleeImpact + 0.05, {"FinishBit"}},
        {"heavy blow", LevelAnimators::MeleeNoRagdoll, {{"State", 2}}, LevelAnimators::kMeleeImpact + 0.05, {"FinishBit"}},
        {"shot", LevelAnimators::Shooter, {{"state", 2}}, LevelAnimators::kShot, {"StartAim", "FinishAim", "Bit", "FinishBit"}},
        {"wind-up", LevelAnimators::Charger, {{"state", 2}}, 0.5, {"StartAim"}},
        {"chest", LevelAnimators::Chest, {{"State", 1}}, LevelAnimators::kChestOpen + 0.1, {"Open"}},
        {"resource box", LevelAnimators::ResourceBox, {{"State", 1}}, LevelAnimators::kBoxOpen + 0.1, {"FinishOpen"}},
    };
    for (const Action& a : actions) {
        // A new engine and animator for each row, so no parameter or event carries over from the
        // row before.
        Played p(a.controller());
        p.Play(a.set, a.seconds);
        // Comparing whole lists catches a missing event, an extra one and a wrong order alike.
        EXPECT_EQ(p.events, a.expected) << a.what;
    }
}

TEST(LevelAnimators, GuardedActionsRunToTheirEnd) {
    {
        // Starting to run mid-chop: the chop still lands and ends (the body then clears
        // StateBody, as it does on FinishHit), and the run plays.
        Played p(LevelAnimators::HumanBody());
        Animator* a = p.animator;
        // Without this the chop would start over while StateBody stays 12, as the next block
        // shows, and the run would not get its turn.
        a->On("FinishHit", [a] { a->SetInteger("StateBody", 0); });
        p.Play({{"StateBody", 12}}, 0.1);
        p.Play({{"state", 1}}, 0.1);
        // 0.2 seconds have been played and the run was requested halfway through, yet the chop
        // still holds the animator.
        EXPECT_EQ(p.animator->currentStateName(), "Chop");
        p.Play({}, LevelAnimators::kChop);
        // Each event appears once: the request to run neither cut the chop short nor restarted it.
        EXPECT_EQ(p.events, (Events{"VeaponTrail", "Bit", "VeaponTrailDeactive", "FinishHit"}));
        EXPECT_EQ(p.animator->currentStateName(), "Run");
    }
    {
        // A chop held on keeps chopping: every pass raises its events again.
        Played p(LevelAnimators::HumanBody());
        // Two full passes, plus 0.05 seconds of a third that ends before its Bit, so both counts
        // below are exactly 2.
        p.Play({{"StateBody", 12}}, LevelAnimators::kChop * 2 + 0.05);
        EXPECT_EQ(std::count(p.events.begin(), p.events.end(), std::string("Bit")), 2);
        EXPECT_EQ(std::count(p.events.begin(), p.events.end(), std::string("FinishHit")), 2);
    }
    {
        // A bite asked for again at once keeps biting: the looping clip raises FinishBit each pass.
        Played p(LevelAnimators::FarmMonster());
        // State is set once and left at 2; the three passes come from the clip looping, with one
        // FinishBit in each.
        p.Play({{"State", 2}}, LevelAnimators::kFarmBite * 3);
        EXPECT_EQ(p.events, (Events{"FinishBit", "FinishBit", "FinishBit"}));
    }
    {
        // The charger dashes at the speed its wind-up reached; the dash raises nothing.
        Played p(LevelAnimators::Charger());
        p.Play({{"state", 2}}, 0.2);
        // The speed is set before state 5 asks for the dash, so it is already there when the dash
        // begins.
        p.animator->SetFloat("speed", 2.f);
        p.Play({{"state", 5}}, 1.0);
        EXPECT_EQ(p.animator->currentStateName(), "Dash");
        // StartAim comes from the 0.2 seconds of wind-up; a full second of dashing adds nothing to
        // it.
        EXPECT_EQ(p.events, (Events{"StartAim"}));
    }
    {
        // A death during an attack cuts it short: the death wins.
        Played p(LevelAnimators::MonsterBody());
        p.Play({{"StateBody", 13}}, 0.1);
        // The crab attack is only 0.1 seconds in, before its Bit. Neither Bit nor FinishHitMonster
        // may follow once death is set, so FinishDie stands alone.
        p.Play({{"StateBody", 66}, {"state", 66}}, LevelAnimators::kMonsterDeath + 0.1);
        EXPECT_EQ(p.events, (Events{"FinishDie"}));
    }
}

TEST(LevelAnimators, DoorsStartOpenOrClosed) {
    // Each door has its own engine, and the test sets no parameter on either. The values read
    // below, 1 for open and 2 for closed, therefore come from the controllers themselves.
    Played farm(LevelAnimators::Door(true));
    Played arena(LevelAnimators::Door(false));
    EXPECT_EQ(farm.animator->GetInteger("state"), 1);
    EXPECT_EQ(arena.animator->GetInteger("state"), 2);
}
