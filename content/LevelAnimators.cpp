/*
 * Builds animator controllers as shared tables of states, clips, events and transitions. Objects
 * with one deciding integer go through ByInt, and the charger extends such a table with its dash.
 * The player's two bodies have two integers and are wired by hand, so that an action on
 * "StateBody" holds off the movement states chosen by "state". The controllers live in
 * function-local statics: they are built on the first call, and later callers receive the same
 * object.
 */
#include "content/LevelAnimators.h"

#include <string>
#include <utility>
#include <vector>

using engine::AnimationClip;
using engine::AnimatorController;
using Cond = engine::AnimatorController::Condition;

namespace {

constexpr float kIdle = 1.f;
constexpr float kRun = 0.7f;
constexpr float kPose = 2.f;
constexpr float kStun = 0.5f;
constexpr float kDeath = 1.2f;
// The human body's chop value of "StateBody".
constexpr int kChopping = 12;

AnimationClip Loop(const std::string& name, float length) { return AnimationClip(name, length, true); }
AnimationClip Once(const std::string& name, float length) { return AnimationClip(name, length, false); }
AnimationClip OnceEndingWith(const std::string& name, float length, const std::string& event) {
    // The length is used twice, for the clip and for the event time, so changing a clip's length
    // moves its closing event along with it. A door's opening, for example, raises FinishOpen at
    // 0.5 s.
    return AnimationClip(name, length, false).AddEvent(length, event);
}

// One state per value of an integer parameter, each entered from any state while the value is
// set and every guard holds.
void SelectGuarded(AnimatorController& c, const std::string& parameter,
                   const std::vector<std::pair<int, std::string>>& valueToState, const std::vector<Cond>& guards) {
    for (const auto& [value, state] : valueToState) {
        // The guards are copied afresh for each state, so one state's equality test does not leak
        // into the next. For Run in the human body the result is: "StateBody" not 12, and "state"
        // equal to 1.
        std::vector<Cond> conditions = guards;
        conditions.push_back(Cond::Equals(parameter, value));
        c.AddAnyStateTransition(state, conditions);
    }
}

// A controller whose one integer parameter picks the state.
std::shared_ptr<AnimatorController> ByInt(const std::string& name, const std::string& parameter, int defaultValue,
                                          const std::vector<std::pair<int, AnimationClip>>& states) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddInt(parameter, defaultValue);
    std::vector<std::pair<int, std::string>> select;
    std::string defaultState;
    for (const auto& [value, clip] : states) {
        // The clip's name doubles as the state's name, so clip names within one controller have to
        // differ for the value table to stay unambiguous.
        c->AddState(clip.name, clip);
        select.emplace_back(value, clip.name);
        if (value == defaultValue) defaultState = clip.name;
    }
    // A default value that has no entry sets no default state here. The closed door depends on the
    // match: its value 2 picks Close, although Open is added first.
    if (!defaultState.empty()) c->SetDefaultState(defaultState);
    c->SelectByInt(parameter, select);
    return c;
}

}  // namespace

LevelAnimators::Controller LevelAnimators::HumanBody() {
    // The lambda runs once, because C++ initialises a function-local static on the first pass and
    // makes concurrent callers wait for it.
    static const Controller controller = [] {
        auto c = std::make_shared<AnimatorController>("HumanBody");
        c->AddInt("state").AddInt("StateBody").AddTrigger("Reset");
        c->AddState("Idle", Loop("Idle", kIdle));
        c->AddState("Run", Loop("Run", kRun));
        // The chop loops while the body keeps chopping; each pass raises its four events in order.
        c->AddState("Chop", Loop("Chop", kChop)
                                .AddEvent(0.1f, "VeaponTrail")
                                .AddEvent(kChopImpact, "Bit")
                                .AddEvent(0.45f, "VeaponTrailDeactive")
                                .AddEvent(kChop, "FinishHit"));
        c->AddState("Win", Loop("Win", kPose));
        c->AddState("Lose", Loop("Lose", kPose));
        // The state is called Transform while its clip is called Agonia. Transitions go by the
        // state's name, which is why the table below says Transform.
        c->AddState("Transform", OnceEndingWith("Agonia", kTransform, "FinishAgonia"));
        c->AddState("BackTransform", OnceEndingWith("BackTransform", kBackTransform, "FinishBackTransform"));
        c->AddState("Death", OnceEndingWith("Death", kHumanDeath, "FinishDead"));
        // The value 12 wins over whatever "state" holds, since the other transitions carry the
        // opposite test. With "StateBody" 12 and "state" 1 the body chops, and Run becomes
        // possible once "StateBody" changes. Death waits in the same way: "state" 66 has no effect
        // while "StateBody" is still 12.
        c->AddAnyStateTransition("Chop", {Cond::Equals("StateBody", kChopping)});
        SelectGuarded(*c, "state",
                      {{66, "Death"}, {20, "Transform"}, {21, "BackTransform"}, {2, "Win"}, {3, "Lose"}, {1, "Run"}, {0, "Idle"}},
                      {Cond::NotEqual("StateBody", kChopping)});
        return c;
    }();
    return controller;
}

LevelAnimators::Controller LevelAnimators::MonsterBody() {
    static const Controller controller = [] {
        auto c = std::make_shared<AnimatorController>("MonsterBody");
        c->AddInt("state").AddInt("StateBody").AddTrigger("Reset");
        c->AddState("Idle", Loop("Idle", kIdle));
        c->AddState("Run", Loop("Run", kRun));
        // Attacks 11..14 (kind value + 10): the impact, then the end of the attack.
        for (int kind = 1; kind <= 4; ++kind) {
            const std::string name = "Attack" + std::to_string(10 + kind);
            // The impact comes at 0.25 s and the finish at 0.5 s, inside a clip of 0.55 s. The
            // finish time is a literal, so kMonsterAttack must not be cut below it.
            c->AddState(name, Once(name, kMonsterAttack).AddEvent(kMonsterImpact, "Bit").AddEvent(0.5f, "FinishHitMonster"));
            c->AddExitTransition(name, "Idle");
        }
        c->AddState("Death", OnceEndingWith("Die", kMonsterDeath, "FinishDie"));
        // Death has no guard on "StateBody", unlike the human body's. With "state" 66 and
        // "StateBody" 13 its condition holds beside the attack's, and it is registered before the
        // attacks.
        c->AddAnyStateTransition("Death", {Cond::Equals("state", 66)});
        c->AddAnyStateTransition("Death", {Cond::Equals("StateBody", 66)});
        for (int kind = 1; kind <= 4; ++kind)
            c->AddAnyStateTransition("Attack" + std::to_string(10 + kind), {Cond::Equals("StateBody", 10 + kind)});
        // The guard asks for exactly 0, not merely for a value that is no attack. Run and Idle
        // therefore stay out of reach of these transitions until "StateBody" has been put back to
        // 0.
        SelectGuarded(*c, "state", {{1, "Run"}, {0, "Idle"}}, {Cond::Equals("StateBody", 0)});
        return c;
    }();
    return controller;
}

LevelAnimators::Controller LevelAnimators::FarmMonster() {
    // While "State" stays 2 the bite repeats every 0.8 s, so FinishBit comes at 0.5 s, 1.3 s, 2.1
    // s and so on.
    static const Controller controller =
        ByInt("FarmMonster", "State", 0,
              {{0, Loop("Idle", kIdle)},
               {1, Loop("Run", kRun)},
               {2, Loop("Bite", kFarmBite).AddEvent(kFarmBiteImpact, "FinishBit")},
               {3, Once("Death", kDeath)},
               {4, Loop("Stagger", kStun)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::Melee() {
    static const Controller controller =
        ByInt("Melee", "State", 0,
              {{0, Loop("Idle", kIdle)},
               {1, Loop("Move", kRun)},
               {2, Loop("Attack", kMeleeAttack).AddEvent(kMeleeImpact, "FinishBit")},
               {3, Loop("Stunned", kStun)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::MeleeNoRagdoll() {
    // Value 3 means death here but stunned in Melee, so code that writes "State" has to know which
    // of the two controllers it drives.
    static const Controller controller =
        ByInt("MeleeNoRagdoll", "State", 0,
              {{0, Loop("Idle", kIdle)},
               {1, Loop("Move", kRun)},
               {2, Loop("Attack", kMeleeAttack).AddEvent(kMeleeImpact, "FinishBit")},
               {3, Once("Dead", kDeath)},
               {4, Loop("Stunned", kStun)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::Shooter() {
    // The parameter is spelled "state" here and "State" in the melee controllers. Shoot plays
    // once, and its last event at 1.3 s leaves 0.1 s of the 1.4 s clip, so a shorter kShot needs
    // earlier event times.
    static const Controller controller =
        ByInt("Shooter", "state", 0,
              {{0, Loop("Idle", kIdle)},
               {1, Loop("Move", kRun)},
               {2, Once("Shoot", kShot)
                       .AddEvent(0.05f, "StartAim")
                       .AddEvent(0.9f, "FinishAim")
                       .AddEvent(1.0f, "Bit")
                       .AddEvent(1.3f, "FinishBit")},
               {3, Loop("Stunned", kStun)},
               {4, Once("Dead", kDeath)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::Charger() {
    static const Controller controller = [] {
        // The wind-up itself lasts as long as the charger's aim routine takes (about 1 s), which
        // then switches to the dash. The clip's late FinishAim is reached only when the wind-up
        // did not start (a stun left the old aim held): it lets the next pass start a fresh one.
        auto c = ByInt("Charger", "state", 0,
                       {{0, Loop("Idle", kIdle)},
                        {1, Loop("Move", kRun)},
                        {2, Loop("WindUp", kWindUp + 0.1f).AddEvent(0.05f, "StartAim").AddEvent(kWindUp + 0.05f, "FinishAim")},
                        {3, Loop("Stunned", kStun)},
                        {4, Once("Dead", kDeath)}});
        c->AddFloat("speed");
        c->AddState("Dash", Loop("Dash", 0.6f), 1.f, "speed");
        // Dash is added after ByInt because the helper's table has no place for a speed parameter.
        // Its value 5 does not clash with the table's 0 to 4.
        c->AddAnyStateTransition("Dash", {Cond::Equals("state", 5)});
        return c;
    }();
    return controller;
}

LevelAnimators::Controller LevelAnimators::Door(bool startsOpen) {
    auto make = [](int initial) {
        // The two variants differ in name and starting state alone. DoorOpen starts in the Open
        // clip, whose end carries FinishOpen, so a listener may hear that event without having
        // asked the door to open.
        return ByInt(initial == 1 ? "DoorOpen" : "DoorClosed", "state", initial,
                     {{1, OnceEndingWith("Open", kDoorMove, "FinishOpen")}, {2, Once("Close", kDoorMove)}});
    };
    static const Controller open = make(1);
    static const Controller closed = make(2);
    return startsOpen ? open : closed;
}

LevelAnimators::Controller LevelAnimators::Station() {
    // The alcove barrier in LevelBase compares "State" with 1 as well, so the value for Open has
    // to change in both places together.
    static const Controller controller =
        ByInt("Station", "State", 0, {{0, Loop("Closed", kIdle)}, {1, Once("Open", kDoorMove)}, {2, Once("Reset", kDoorMove)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::Slot() {
    static const Controller controller = ByInt("Slot", "State", 0, {{0, Loop("Locked", kIdle)}, {1, Once("Open", kDoorMove)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::StartButton() {
    static const Controller controller = ByInt("StartButton", "State", 0, {{0, Loop("Up", kIdle)}, {1, Once("Down", 0.2f)}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::Chest() {
    static const Controller controller =
        ByInt("Chest", "State", 0, {{0, Loop("Closed", kIdle)}, {1, OnceEndingWith("Opening", kChestOpen, "Open")}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::ResourceBox() {
    static const Controller controller =
        ByInt("ResourceBox", "State", 0, {{0, Loop("Closed", kIdle)}, {1, OnceEndingWith("Opening", kBoxOpen, "FinishOpen")}});
    return controller;
}

LevelAnimators::Controller LevelAnimators::PiggyBank() {
    // Open carries no event here, unlike the opening clips of the chest and the resource box, so
    // nothing is told through an animation event when it ends.
    static const Controller controller =
        ByInt("PiggyBank", "State", 0, {{0, Loop("Closed", kIdle)}, {1, Once("Open", kDoorMove)}});
    return controller;
}
