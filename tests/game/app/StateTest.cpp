/*
 * Checks the order in which the global State machine and the separate LocalState call their
 * states. The test states write each callback into one shared journal, which is compared as a
 * whole, so a missing, extra or misplaced call fails the test. Start ends the current state and
 * begins a new one, while Pause suspends it under another until Resume. A change counter runs
 * beside the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestEngine.h"
#include "engine/input/DebugGUI.h"
#include "game/app/LocalState.h"
#include "game/app/State.h"

using testing_support::TestEngine;

namespace {
// Shared by the states of both machines and cleared in SetUp, so no test sees the entries of an
// earlier one.
std::vector<std::string> journal;

struct Recording : State {
    std::string tag;
    explicit Recording(std::string t) : tag(std::move(t)) {}
    void SetParametrs(const Params& p) override {
        // Writes the size of the table rather than its contents, which is enough to show that it
        // arrived, and that it came before OnStart.
        journal.push_back(tag + ".params:" + std::to_string(p.size()));
    }

protected:
    void OnStart() override { journal.push_back(tag + ".start"); }
    void OnEnd() override { journal.push_back(tag + ".end"); }
    void OnPause() override { journal.push_back(tag + ".pause"); }
    void OnResume() override { journal.push_back(tag + ".resume"); }
};
struct A : Recording {
    A() : Recording("A") {}
};
struct B : Recording {
    B() : Recording("B") {}
};
// Starts B from its own OnStart, then keeps using its own members.
struct Chain : Recording {
    Chain() : Recording("Chain") {}

protected:
    void OnStart() override {
        Recording::OnStart();
        State::Start<B>();
        // Expected after Chain.end and B.start: the inner Start has already ended this state, but
        // its OnStart is still on the stack and reads its tag.
        journal.push_back(tag + ".after-inner");  // this object must still be alive here
    }
};

class StateMachine : public ::testing::Test {
protected:
    TestEngine t;
    int changes = 0;
    void SetUp() override {
        journal.clear();
        State::OnStateChanged().Subscribe(this, [this] { ++changes; });
    }
};
}  // namespace

TEST_F(StateMachine, StartEndsTheCurrentStateThenStartsAFreshOne) {
    EXPECT_EQ(State::CurState(), nullptr);
    State::Start<A>();
    State* first = State::CurState();
    State::Start<A>(Params{{"LevelResult", LevelResult::Win}});
    EXPECT_NE(State::CurState(), nullptr);
    EXPECT_EQ(State::CurState()->ToString(), "(anonymous namespace)::A");
    // The second A gets its parameters after the first has ended and before its own start. The
    // first was started without a table, so it has no params entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.end", "A.params:1", "A.start"}));
    EXPECT_EQ(changes, 2);
    (void)first;
}

TEST_F(StateMachine, StartFromInsideOnStartLeavesTheInnerStateCurrent) {
    State::Start<A>();
    State::Start<Chain>();
    EXPECT_EQ(State::CurState()->ToString(), "(anonymous namespace)::B");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.end", "Chain.start", "Chain.end", "B.start",
                                                 "Chain.after-inner"}));
    // One change each for A, Chain and B, although B was started from inside the start of Chain.
    EXPECT_EQ(changes, 3);
}

TEST_F(StateMachine, PauseAndResume) {
    State::Start<A>();
    State::Pause<B>();
    EXPECT_TRUE(State::IsPause());
    EXPECT_EQ(State::CurState()->ToString(), "(anonymous namespace)::B");
    State::Resume();
    EXPECT_FALSE(State::IsPause());
    EXPECT_EQ(State::CurState()->ToString(), "(anonymous namespace)::A");
    // The paused state got no OnEnd, and the one on top of it is dropped without one.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.pause", "B.start", "A.resume"}));
    State::Resume();  // nothing suspended: only clears the flag
    EXPECT_EQ(State::CurState()->ToString(), "(anonymous namespace)::A");
    EXPECT_FALSE(State::IsPause());
}

TEST_F(StateMachine, DebugOverlayNamesTheStateAndTheFrameRate) {
    // The frame rate in the text comes from frame time, so one frame has to pass before it can
    // read 60.
    t.Frame();
    EXPECT_EQ(State::DebugText(), "No State FPS: 60");
    State::Start<A>();
    State::OnGUIDebugHelper();
    auto label = engine::DebugGUI::lastLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "(anonymous namespace)::A FPS: 60");
    EXPECT_EQ(label->fontSize, 40);
    EXPECT_TRUE(label->buttonStyle);
    EXPECT_EQ(label->rect.width, 300.f);
    EXPECT_EQ(label->rect.height, 100.f);
}

TEST_F(StateMachine, EveryEngineStartsWithoutAState) {
    State::Start<A>();
    // The current state is global and not held by an engine, so building a second engine has to
    // clear what the first one left.
    TestEngine other;
    EXPECT_EQ(State::CurState(), nullptr);
}

namespace {
struct Sub : ISubState {
    std::string tag;
    explicit Sub(std::string t) : tag(std::move(t)) {}
    void OnStart() override { journal.push_back(tag + ".start"); }
    void OnEnd() override { journal.push_back(tag + ".end"); }
};
struct Plain : Sub {
    Plain() : Sub("Plain") {}
};
// The parameter and pause callbacks come from separate interfaces that a local state may leave
// out. A LocalState has to look for them on the current object, unlike State, where they are
// virtual methods of the base.
struct WithParams : Sub, ISubStateWithParams {
    WithParams() : Sub("WithParams") {}
    void SetParametrs(const Params& p) override { journal.push_back(tag + ".params:" + std::to_string(p.size())); }
};
struct Pausable : Sub, ISubStateWithPause {
    Pausable() : Sub("Pausable") {}
    void OnPause() override { journal.push_back(tag + ".pause"); }
    void OnResume() override { journal.push_back(tag + ".resume"); }
};
}  // namespace

TEST_F(StateMachine, LocalStateFollowsTheSameRulesThroughItsInterfaces) {
    LocalState<Sub> local;
    int localChanges = 0;
    local.OnStateChanged.Subscribe(this, [&] { ++localChanges; });
    EXPECT_EQ(local.ToString(), "No State");
    local.Start<Plain>(Params{{"x", 1}});  // no params interface: the table is not passed
    local.Start<WithParams>(Params{{"x", 1}, {"y", 2}});
    // Gives the current state seen through the asked interface, or null if it does not implement
    // it.
    EXPECT_NE(local.GetInterface<ISubStateWithParams>(), nullptr);
    EXPECT_EQ(local.GetInterface<ISubStateWithPause>(), nullptr);
    local.Start<Pausable>();
    local.Pause<Plain>();  // Pausable is paused through its interface
    EXPECT_TRUE(local.IsPause());
    local.Resume();
    EXPECT_EQ(local.ToString(), "(anonymous namespace)::Pausable");
    local.Pause<Plain>();
    local.Pause<Plain>();  // Plain has no pause interface: nothing is called on it
    EXPECT_EQ(journal, (std::vector<std::string>{"Plain.start", "Plain.end", "WithParams.params:2", "WithParams.start",
                                                 "WithParams.end", "Pausable.start", "Pausable.pause", "Plain.start",
                                                 "Pausable.resume", "Pausable.pause", "Plain.start", "Plain.start"}));
    // Three Start and three Pause calls make 6. A change raised by Resume as well would make 7.
    EXPECT_EQ(localChanges, 6);
    EXPECT_EQ(State::CurState(), nullptr);  // independent of the global machine
    local.OnGUIDebugHelper();
    // The last Pause left a Plain on top, and the label names that one and not the Plain suspended
    // below it.
    EXPECT_EQ(engine::DebugGUI::lastLabel()->text, "(anonymous namespace)::Plain");
}
