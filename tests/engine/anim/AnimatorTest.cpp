#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/TestEngine.h"
#include "engine/anim/Anim.h"

using namespace engine;
using testing_support::QuietLog;
using testing_support::TestEngine;
using Cond = AnimatorController::Condition;

namespace {

// A component of the animated object that takes the named events, as game components do.
struct Receiver : Component {
    explicit Receiver(std::vector<std::string> names) : events(std::move(names)) {}
    std::vector<std::string> events;
    std::vector<std::pair<std::string, uint64_t>> got;  // event, frame
    std::function<void(const std::string&)> react;
    void Awake() override {
        auto* a = GetComponent<Animator>();
        for (const auto& e : events)
            a->On(e, this, [this, e] {
                got.emplace_back(e, Time::frameCount());
                if (react) react(e);
            });
    }
    std::vector<uint64_t> Frames(const std::string& e) const {
        std::vector<uint64_t> out;
        for (auto& [n, f] : got)
            if (n == e) out.push_back(f);
        return out;
    }
};

std::shared_ptr<AnimatorController> MonsterController() {
    auto c = std::make_shared<AnimatorController>("Monster");
    c->AddState("Idle", AnimationClip("Idle", 1.f, true).AddEvent(0.3f, "Bit").AddEvent(0.f, "IdleStart"))
        .AddState("Bite", AnimationClip("Bite", 0.6f).AddEvent(0.4f, "FinishBit"))
        .SelectByInt("State", {{0, "Idle"}, {2, "Bite"}});
    return c;
}

class AnimatorFixture : public ::testing::Test {
protected:
    Animator* Make(std::shared_ptr<AnimatorController> c, std::vector<std::string> events) {
        go = t.Create("monster");
        animator = go->AddComponent<Animator>();
        animator->SetController(std::move(c));
        receiver = go->AddComponent<Receiver>(std::move(events));
        return animator;
    }
    QuietLog quiet;
    TestEngine t;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    Receiver* receiver = nullptr;
};

}  // namespace

TEST_F(AnimatorFixture, EventFiresOncePerLoopOnTheFrameThatReachesItsTime) {
    Make(MonsterController(), {"Bit", "IdleStart"});
    t.Frame(150);
    // 1/60 s frames from frame 1: 0.3 s is reached on frame 18, then once per 1 s loop.
    EXPECT_EQ(receiver->Frames("Bit"), (std::vector<uint64_t>{18, 78, 138}));
    // The event at 0 fires on entering the state and at the start of each later loop.
    EXPECT_EQ(receiver->Frames("IdleStart"), (std::vector<uint64_t>{1, 60, 120}));
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 2.5f, 1e-4f);
}

TEST_F(AnimatorFixture, ChangingStateSwitchesClipsAndRestartsEventTiming) {
    Make(MonsterController(), {"Bit", "FinishBit"});
    t.Frame(10);
    animator->SetInteger("State", 2);
    t.Frame();  // frame 11 enters Bite and plays its first 1/60 s
    EXPECT_EQ(animator->currentStateName(), "Bite");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Bite"));
    t.Frame(10);  // frame 21: back to Idle before FinishBit at 0.4 s
    animator->SetInteger("State", 0);
    t.Frame(5);
    animator->SetInteger("State", 2);  // re-entered on frame 27: FinishBit 0.4 s later, on frame 50
    t.Frame(40);
    EXPECT_EQ(receiver->Frames("FinishBit"), (std::vector<uint64_t>{50}));
    // Idle never played 0.3 s in one go, so its event never fired.
    EXPECT_TRUE(receiver->Frames("Bit").empty());
    // The clip does not loop: it holds at its end and stays in Bite while State is 2.
    EXPECT_EQ(animator->currentStateName(), "Bite");
    EXPECT_GT(animator->normalizedTime(), 1.f);
}

TEST_F(AnimatorFixture, TriggerIsConsumedOnceByTheTransitionThatUsesIt) {
    auto c = std::make_shared<AnimatorController>("Body");
    c->AddTrigger("Reset")
        .AddState("Idle", AnimationClip("Idle", 1.f, true))
        .AddState("Reset", AnimationClip("Reset", 0.25f).AddEvent(0.f, "ResetStarted"))
        .AddAnyStateTransition("Reset", {Cond::If("Reset")})
        .AddExitTransition("Reset", "Idle");
    Make(c, {"ResetStarted"});
    t.Frame();
    animator->SetTrigger("Reset");
    animator->SetTrigger("Reset");  // set twice, still one use
    EXPECT_TRUE(animator->GetBool("Reset"));
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Reset");
    EXPECT_FALSE(animator->GetBool("Reset"));
    t.Frame(60);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(receiver->Frames("ResetStarted").size(), 1u);

    // A trigger reset before the animator sees it does nothing.
    animator->SetTrigger("Reset");
    animator->ResetTrigger("Reset");
    t.Frame(5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(receiver->Frames("ResetStarted").size(), 1u);
}

TEST_F(AnimatorFixture, DisabledAnimatorOrInactiveObjectFiresNothingAndRestartsWhenBack) {
    struct Case {
        const char* what;
        bool viaObject;
        bool keepState;
    };
    for (const Case& k : {Case{"component", false, false}, Case{"object", true, false}, Case{"kept", false, true}}) {
        SCOPED_TRACE(k.what);
        TestEngine local;
        auto* obj = local.Create("m");
        auto* a = obj->AddComponent<Animator>();
        a->keepAnimatorStateOnDisable = k.keepState;
        a->SetController(MonsterController());
        auto* r = obj->AddComponent<Receiver>(std::vector<std::string>{"Bit"});
        local.Frame(10);
        a->SetInteger("State", 2);
        local.Frame();
        if (k.viaObject) obj->SetActive(false);
        else a->SetEnabled(false);
        const float held = a->normalizedTime();
        local.Frame(120);
        EXPECT_TRUE(r->got.empty());
        EXPECT_EQ(a->normalizedTime(), held);
        if (k.viaObject) obj->SetActive(true);
        else a->SetEnabled(true);
        if (k.keepState) {
            EXPECT_EQ(a->currentStateName(), "Bite");
            EXPECT_EQ(a->GetInteger("State"), 2);
        } else {
            // Back to the default state with default parameters, as after a fresh start.
            EXPECT_EQ(a->currentStateName(), "Idle");
            EXPECT_EQ(a->GetInteger("State"), 0);
            EXPECT_EQ(a->normalizedTime(), 0.f);
        }
    }
}

TEST_F(AnimatorFixture, HandlersOfADestroyedOwnerAreDropped) {
    Make(MonsterController(), {"Bit"});
    auto* other = t.Create("listener");
    int calls = 0;
    auto* owner = other->AddComponent<Receiver>(std::vector<std::string>{});
    animator->On("Bit", owner, [&] { ++calls; });
    t.Frame(20);
    EXPECT_EQ(calls, 1);
    Destroy(other);
    t.Frame(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(receiver->Frames("Bit").size(), 2u);
}

TEST_F(AnimatorFixture, ExitTimeLeavesANonLoopingStateAfterItsClipEnds) {
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddInt("state")
        .AddState("Closed", AnimationClip("Closed", 1.f, true))
        .AddState("Opening", AnimationClip("Opening", 0.5f).AddEvent(0.5f, "FinishOpen"))
        .AddState("Open", AnimationClip("Open", 1.f, true))
        .AddTransition("Closed", "Opening", {Cond::Equals("state", 1)})
        .AddExitTransition("Opening", "Open")
        .AddTransition("Open", "Closed", {Cond::Equals("state", 2)});
    Make(c, {"FinishOpen"});
    animator->SetInteger("state", 1);
    t.Frame(30);  // Opening entered on frame 1; its clip ends on frame 30
    EXPECT_EQ(animator->currentStateName(), "Opening");
    EXPECT_EQ(receiver->Frames("FinishOpen"), (std::vector<uint64_t>{30}));
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Open");
    t.Frame(60);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_EQ(receiver->Frames("FinishOpen").size(), 1u);
    animator->SetInteger("state", 2);
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Closed");
}

TEST_F(AnimatorFixture, LoopingExitPointBelowOneIsOfferedOncePerLoop) {
    auto c = std::make_shared<AnimatorController>("Loop");
    c->AddBool("Go")
        .AddState("Run", AnimationClip("Run", 1.f, true))
        .AddState("Stop", AnimationClip("Stop", 1.f, true))
        .AddExitTransition("Run", "Stop", 0.5f, {Cond::If("Go")});
    Make(c, {});
    t.Frame(42);  // 0.7 s into the first loop: past the exit point
    animator->SetBool("Go", true);
    t.Frame(47);  // 1.483 s: the next exit point (1.5 s) is not reached yet
    EXPECT_EQ(animator->currentStateName(), "Run");
    t.Frame();    // the advance of frame 90 reaches 1.5 s, the transition follows on frame 91
    EXPECT_EQ(animator->currentStateName(), "Run");
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Stop");
}

TEST_F(AnimatorFixture, SpeedsScaleClipTimeAndUpdateModeChoosesTheClock) {
    auto c = std::make_shared<AnimatorController>("Rush");
    c->AddFloat("speed", 1.f).AddState("Wind", AnimationClip("Wind", 1.f, true).AddEvent(0.3f, "Bit"), 1.f, "speed");
    Make(c, {"Bit"});
    animator->SetFloat("speed", 2.f);
    t.Frame(9);  // 9 frames at double speed reach 0.3 s
    EXPECT_EQ(receiver->Frames("Bit"), (std::vector<uint64_t>{9}));
    animator->speed = 0.5f;
    animator->SetFloat("speed", 1.f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().speed, 1.f);
    t.Frame(60);
    EXPECT_NEAR(animator->normalizedTime(), 0.3f + 0.5f, 1e-4f);

    // Paused game time stops a normal animator but not an unscaled one.
    auto* ui = t.Create("ui")->AddComponent<Animator>();
    ui->updateMode = Animator::UpdateMode::UnscaledTime;
    ui->SetController(c);
    t.engine().SetTimeScale(0.f);
    const float before = animator->normalizedTime();
    t.Frame(30);
    EXPECT_EQ(animator->normalizedTime(), before);
    EXPECT_NEAR(ui->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorFixture, AnimatePhysicsAdvancesInFixedSteps) {
    Make(MonsterController(), {});
    animator->updateMode = Animator::UpdateMode::AnimatePhysics;
    t.Frame();  // 1/60 s: no fixed step of 0.02 s yet
    EXPECT_EQ(animator->normalizedTime(), 0.f);
    t.Frame();  // 2/60 s: one fixed step
    EXPECT_NEAR(animator->normalizedTime(), 0.02f, 1e-6f);
}

TEST_F(AnimatorFixture, PlayRestartsOnlyWhenAskedAndReportsUnknownStates) {
    LogCapture log;
    Make(MonsterController(), {"IdleStart"});
    t.Frame(30);
    EXPECT_TRUE(animator->Play("Idle"));  // already playing: continues
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_TRUE(animator->Play("Idle", 0.f));  // restarts
    EXPECT_EQ(animator->normalizedTime(), 0.f);
    t.Frame();
    EXPECT_EQ(receiver->Frames("IdleStart"), (std::vector<uint64_t>{1, 31}));
    EXPECT_TRUE(animator->Play("Bite", 0.5f));
    EXPECT_EQ(animator->currentStateName(), "Bite");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6f);
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_EQ(log.Count("state 'Fly' could not be found"), 1);
}

TEST_F(AnimatorFixture, ParametersAreTypedByTheControllerAndStoredWithoutOne) {
    LogCapture log;
    // Without a controller every parameter written is kept, so game code can be tested alone.
    auto* bare = t.Create("bare")->AddComponent<Animator>();
    bare->SetInteger("StateBody", 12);
    bare->SetFloat("speed", 1.5f);
    bare->SetBool("Play", true);
    bare->SetTrigger("Reset");
    EXPECT_EQ(bare->GetInteger("StateBody"), 12);
    EXPECT_EQ(bare->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(bare->GetBool("Play"));
    EXPECT_TRUE(bare->GetBool("Reset"));
    EXPECT_EQ(bare->GetInteger("missing"), 0);
    EXPECT_TRUE(log.lines().empty());

    Make(MonsterController(), {});
    animator->SetFloat("State", 2.f);  // wrong type: ignored
    EXPECT_EQ(animator->GetInteger("State"), 0);
    animator->SetInteger("Undeclared", 3);  // kept, reported once
    animator->SetInteger("Undeclared", 4);
    EXPECT_EQ(animator->GetInteger("Undeclared"), 4);
    EXPECT_EQ(log.Count("parameter 'State' is a int, not a float"), 1);
    EXPECT_EQ(log.Count("parameter 'Undeclared' does not exist"), 1);
    animator->Rebind();
    EXPECT_FALSE(animator->HasParameter("Undeclared"));
}

TEST_F(AnimatorFixture, HandlerThatSwitchesStateOrDeactivatesEndsTheRestOfTheDelivery) {
    auto c = std::make_shared<AnimatorController>("Hit");
    c->AddState("Hit", AnimationClip("Hit", 1.f).AddEvent(0.1f, "First").AddEvent(0.1f, "Second"))
        .AddState("Other", AnimationClip("Other", 1.f, true));
    Make(c, {"First", "Second"});
    receiver->react = [&](const std::string& e) {
        if (e == "First") animator->Play("Other");
    };
    t.Frame(10);
    EXPECT_EQ(receiver->Frames("First").size(), 1u);
    EXPECT_TRUE(receiver->Frames("Second").empty());
    EXPECT_EQ(animator->currentStateName(), "Other");

    animator->Play("Hit", 0.f);
    receiver->react = [&](const std::string& e) {
        if (e == "First") go->SetActive(false);
    };
    t.Frame(10);
    EXPECT_EQ(receiver->Frames("First").size(), 2u);
    EXPECT_TRUE(receiver->Frames("Second").empty());
}

TEST_F(AnimatorFixture, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    Make(MonsterController(), {"IdleStart"});
    t.Frame(59);
    EXPECT_EQ(receiver->Frames("IdleStart"), (std::vector<uint64_t>{1}));
}

TEST_F(AnimatorFixture, EventsWithoutReceiverAndControllerProblemsAreLoggedOnce) {
    LogCapture log;
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddState("A", AnimationClip("A", 0.5f, true).AddEvent(0.1f, "Nobody").AddEvent(0.7f, "Late"))
        .AddTransition("A", "Nowhere", {Cond::Equals("Missing", 1)})
        .AddTransition("A", "A", {});
    c->AddBool("Flag").AddTransition("A", "A", {Cond::Greater("Flag", 1.f)});
    Make(c, {});
    t.Create("twin")->AddComponent<Animator>()->SetController(c);
    t.Frame(60);
    EXPECT_EQ(log.Count("AnimationEvent 'Nobody' has no receiver"), 2);  // once per animator
    EXPECT_EQ(log.Count("event 'Late' of state 'A' lies outside its clip"), 1);
    EXPECT_EQ(log.Count("leads to an unknown state"), 1);
    EXPECT_EQ(log.Count("tests the unknown parameter 'Missing'"), 1);
    EXPECT_EQ(log.Count("has neither a condition nor an exit time"), 1);
    EXPECT_EQ(log.Count("tests 'Flag' in a way its type does not allow"), 1);

    // Events can also be delivered by hand, as tools and tests of game code do.
    std::vector<std::string> seen;
    animator->eventRaised.Subscribe(this, [&](const std::string& e) { seen.push_back(e); });
    animator->FireEvent("Win");
    EXPECT_EQ(seen, (std::vector<std::string>{"Win"}));
}

// Transitions are run from a graph resolved when the controller is set; a controller changed
// afterwards, or a parameter the controller never declared, must still be seen.
TEST_F(AnimatorFixture, ControllerChangedAfterItWasSetAndUndeclaredParametersAreHonoured) {
    LogCapture log;
    auto c = MonsterController();
    c->AddTransition("Idle", "Bite", {Cond::Equals("Late", 1)});
    Make(c, {"FinishBit"});
    t.Frame(5);
    animator->SetInteger("Late", 1);  // not declared: stored, and tested by the transition
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Bite");
    EXPECT_EQ(log.Count("parameter 'Late' does not exist"), 1);

    // A state and a transition added to the running controller take effect on the next step.
    c->AddState("Roar", AnimationClip("Roar", 0.5f).AddEvent(0.f, "Roared"));
    c->AddTransition("Bite", "Roar", {Cond::Equals("Late", 2)});
    animator->SetInteger("State", 2);  // holds Bite against the return to Idle
    animator->SetInteger("Late", 2);
    std::vector<std::string> seen;
    animator->eventRaised.Subscribe(this, [&](const std::string& e) { seen.push_back(e); });
    t.Frame();
    EXPECT_EQ(animator->currentStateName(), "Roar");
    EXPECT_EQ(seen, (std::vector<std::string>{"Roared"}));
    EXPECT_TRUE(animator->HasState("Roar"));

    // A state added to the running controller can be played before a step has mapped it, and
    // its own way out is followed.
    c->AddState("Howl", AnimationClip("Howl", 0.1f)).AddExitTransition("Howl", "Idle");
    animator->SetInteger("State", 9);  // no transition from any state holds
    EXPECT_TRUE(animator->Play("Howl"));
    EXPECT_EQ(animator->currentStateName(), "Howl");
    t.Frame(5);
    EXPECT_EQ(animator->currentStateName(), "Howl");
    t.Frame(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Transitions without an exit time are only asked again after something they read changed: a
// parameter, the state, or the animator's binding. Each case must still see the change.
TEST_F(AnimatorFixture, TransitionsFollowEveryKindOfChange) {
    using Change = std::function<void(Animator&)>;
    struct Case {
        const char* what;
        Change setup;
        Change change;
        const char* expected;
    };
    const Change none = [](Animator&) {};
    const Change toRest = [](Animator& a) { a.SetInteger("State", 7); };
    const std::vector<Case> cases = {
        // Rest is left for Idle while State is 0, which it has been all along.
        {"entering the state a transition starts at", none, [](Animator& a) { a.Play("Rest"); }, "Idle"},
        // The transition from any state into Rest was held back only by Rest being the state.
        {"leaving the state a transition from any state leads to", toRest, [](Animator& a) { a.Play("Idle"); }, "Rest"},
        {"value changed", none, [](Animator& a) { a.SetInteger("State", 2); }, "Bite"},
        {"value changed and back in one frame", none,
         [](Animator& a) {
             a.SetInteger("State", 2);
             a.SetInteger("State", 0);
         },
         "Idle"},
        {"same value written again", none, [](Animator& a) { a.SetInteger("State", 0); }, "Idle"},
        {"trigger set", none, [](Animator& a) { a.SetTrigger("Hit"); }, "Bite"},
        {"bool set", none, [](Animator& a) { a.SetBool("Angry", true); }, "Bite"},
        {"float over the threshold", none, [](Animator& a) { a.SetFloat("Rage", 0.75f); }, "Bite"},
        {"float under the threshold", none, [](Animator& a) { a.SetFloat("Rage", 0.25f); }, "Idle"},
        {"rebound", toRest, [](Animator& a) { a.Rebind(); }, "Idle"},
    };
    auto c = std::make_shared<AnimatorController>("Moods");
    c->AddInt("State").AddTrigger("Hit").AddBool("Angry").AddFloat("Rage");
    c->AddState("Idle", AnimationClip("Idle", 1.f, true))
        .AddState("Bite", AnimationClip("Bite", 0.6f, true))
        .AddState("Rest", AnimationClip("Rest", 1.f, true))
        .AddTransition("Idle", "Bite", {Cond::Equals("State", 2)})
        .AddTransition("Idle", "Bite", {Cond::If("Hit")})
        .AddTransition("Idle", "Bite", {Cond::If("Angry")})
        .AddTransition("Idle", "Bite", {Cond::Greater("Rage", 0.5f)})
        .AddTransition("Rest", "Idle", {Cond::Equals("State", 0)})
        .AddAnyStateTransition("Rest", {Cond::Equals("State", 7)});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestEngine local;
        auto* a = local.Create("m")->AddComponent<Animator>();
        a->SetController(c);
        k.setup(*a);
        local.Frame(20);  // settled: nothing has changed for many steps
        k.change(*a);
        local.Frame(2);
        EXPECT_EQ(a->currentStateName(), k.expected);
        EXPECT_FALSE(a->GetBool("Hit"));
    }
}

TEST_F(AnimatorFixture, ParameterTableKeepsManyNamesApart) {
    auto* a = t.Create("table")->AddComponent<Animator>();
    // Prefixes of each other, the empty name, and enough names to fill any small table.
    std::vector<std::string> names = {"", "a", "ab", "abc", "State", "state", "StateBody"};
    for (int i = 0; i < 40; ++i) names.push_back("p" + std::to_string(i));
    for (size_t i = 0; i < names.size(); ++i) a->SetInteger(names[i], static_cast<int>(i) * 3 + 1);
    a->SetFloat("speed", 2.5f);
    a->SetBool("Play", true);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_TRUE(a->HasParameter(names[i]));
        EXPECT_EQ(a->GetInteger(names[i]), static_cast<int>(i) * 3 + 1);
        EXPECT_EQ(a->GetFloat(names[i]), 0.f);  // an integer reads as no float
    }
    EXPECT_EQ(a->GetFloat("speed"), 2.5f);
    EXPECT_TRUE(a->GetBool("Play"));
    EXPECT_FALSE(a->HasParameter("abcd"));
    EXPECT_FALSE(a->HasParameter("p40"));
    EXPECT_EQ(a->GetInteger("Speed"), 0);
}

// A handler that advances the animator itself gets its own list of crossed events; the outer
// delivery goes on with the rest of its own.
TEST_F(AnimatorFixture, HandlerThatAdvancesTheAnimatorDoesNotDisturbTheOuterDelivery) {
    auto c = std::make_shared<AnimatorController>("Nested");
    c->AddState("Hit", AnimationClip("Hit", 1.f).AddEvent(0.1f, "First").AddEvent(0.1f, "Second").AddEvent(0.5f, "Late"));
    Make(c, {"First", "Second", "Late"});
    std::vector<std::string> order;
    bool advanced = false;
    receiver->react = [&](const std::string& e) {
        order.push_back(e);
        if (e == "First" && !advanced) {
            advanced = true;
            animator->Advance(0.5f);
        }
    };
    t.Frame(10);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Late", "Second"}));
}

// A clip that lists its events out of time order delivers them in time order, the ones at the same
// time in the order the clip lists them, and does so again on later plays through the same step.
TEST_F(AnimatorFixture, EventsListedOutOfOrderArriveInTimeOrderWithTiesAsListed) {
    auto c = std::make_shared<AnimatorController>("Unsorted");
    c->AddState("Swing", AnimationClip("Swing", 1.f)
                             .AddEvent(0.5f, "C1")
                             .AddEvent(0.1f, "A1")
                             .AddEvent(0.5f, "C2")
                             .AddEvent(0.3f, "B")
                             .AddEvent(0.1f, "A2"));
    Make(c, {"A1", "A2", "B", "C1", "C2"});
    std::vector<std::string> order;
    receiver->react = [&](const std::string& e) { order.push_back(e); };
    t.Seconds(0.7);
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "B", "C1", "C2"}));
}

// An animator whose parameters stay put skips the transitions that cannot fire; one whose
// parameters change every frame tries them all. Both must play the same states at the same clip
// times, to the last bit, and deliver the same events on the same frames.
TEST_F(AnimatorFixture, SettledAnimatorPlaysExactlyAsOneThatTriesEveryTransition) {
    const auto build = [](bool anyStateWaitsForTime) {
        auto c = std::make_shared<AnimatorController>("Walker");
        c->AddFloat("speed", 1.5f).AddBool("Poke").AddInt("State");
        c->AddState("Walk", AnimationClip("Walk", 0.7f, true), 1.f, "speed")
            .AddState("Swing", AnimationClip("Swing", 0.45f).AddEvent(0.2f, "Hit"))
            .AddState("Rest", AnimationClip("Rest", 1.f, true).AddEvent(0.5f, "Breath"), 0.75f)
            .AddState("Stand", AnimationClip("Stand", 1.f, true))
            .AddExitTransition("Walk", "Swing", 2.5f)
            .AddExitTransition("Swing", "Rest")
            .AddTransition("Rest", "Stand", {Cond::Equals("State", 3)})
            .AddTransition("Stand", "Walk", {Cond::Equals("State", 0)});
        if (anyStateWaitsForTime) c->AddTransition("", "Walk", {Cond::Equals("State", 5)}, true, 0.9f);
        return c;
    };
    for (const bool anyStateWaitsForTime : {false, true}) {
        SCOPED_TRACE(anyStateWaitsForTime ? "with a timed transition from any state" : "without one");
        auto c = build(anyStateWaitsForTime);
        TestEngine local;
        auto* settled = local.Create("settled")->AddComponent<Animator>();
        auto* poked = local.Create("poked")->AddComponent<Animator>();
        std::vector<std::pair<std::string, uint64_t>> heard[2];
        for (int i = 0; i < 2; ++i) {
            Animator* a = i == 0 ? settled : poked;
            a->SetController(c);
            for (const char* e : {"Hit", "Breath"})
                a->On(e, [&heard, i, e] { heard[i].emplace_back(e, Time::frameCount()); });
        }
        std::vector<std::string> visited;
        for (int frame = 0; frame < 600; ++frame) {
            poked->SetBool("Poke", frame % 2 == 0);  // a change every frame: every transition is tried
            const int state = frame < 200 ? 1 : frame < 300 ? 3 : frame < 400 ? 5 : 0;
            settled->SetInteger("State", state);
            poked->SetInteger("State", state);
            local.Frame();
            ASSERT_EQ(settled->currentStateName(), poked->currentStateName()) << "frame " << frame;
            ASSERT_EQ(settled->normalizedTime(), poked->normalizedTime()) << "frame " << frame;
            if (visited.empty() || visited.back() != settled->currentStateName())
                visited.push_back(settled->currentStateName());
        }
        EXPECT_EQ(heard[0], heard[1]);
        EXPECT_FALSE(heard[0].empty());
        // The walk leads through every state, and back to walking.
        ASSERT_GE(visited.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.begin() + 5),
                  (std::vector<std::string>{"Walk", "Swing", "Rest", "Stand", "Walk"}));
    }
}

// Event names of every length reach their own handlers: a short name kept in its entry, one at
// the edge of that room, one just past it and a long one, where the shorter ones begin the
// longer ones. Removing by name removes only that name's handler.
TEST_F(AnimatorFixture, EventNamesOfAnyLengthReachOnlyTheirOwnHandlers) {
    Make(MonsterController(), {});
    const std::string edge(30, 'e');
    const std::vector<std::string> names = {"", "e", edge.substr(0, 29), edge, edge + "e", edge + edge + "long", "终了"};
    std::vector<int> calls(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i) animator->On(names[i], receiver, [&calls, i] { ++calls[i]; });
    for (size_t i = 0; i < names.size(); ++i) animator->FireEvent(names[i]);
    EXPECT_EQ(calls, std::vector<int>(names.size(), 1));
    animator->FireEvent(edge + edge);  // no one's
    EXPECT_EQ(calls, std::vector<int>(names.size(), 1));
    animator->Off(edge + "e", receiver);
    animator->Off(edge.substr(0, 29), receiver);
    for (size_t i = 0; i < names.size(); ++i) animator->FireEvent(names[i]);
    EXPECT_EQ(calls, (std::vector<int>{2, 2, 1, 2, 1, 2, 2}));
}
