/*
 * Raises gestures by hand to follow a StageDemoState from its start, through one finished stage,
 * to its replacement by another state.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "game/app/GamePlaingState.h"
#include "game/app/InputController.h"
#include "game/app/StageDemoState.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"

using testing_support::QuietLog;
using testing_support::TestEngine;

TEST(StageDemoState, TapsEndStagesHoldsAddPartsAndTheEndStopsListening) {
    QuietLog quiet;
    TestEngine t;
    t.engine().BeginBuild();
    t.Create("SaveLoadSystem")->AddComponent<SaveLoadSystem>();
    auto* input = t.Create("Input")->AddComponent<InputController>();
    t.engine().EndBuild();
    // Closed first, so that finding it open after the start shows that the state opened it.
    input->SetInteractable(false);

    State::Start<StageDemoState>();
    auto* demo = static_cast<StageDemoState*>(State::CurState());
    EXPECT_TRUE(input->Interactable());
    EXPECT_EQ(demo->stage, 1);
    input->OnTap.Raise();
    EXPECT_FALSE(input->Interactable());
    demo->Continue();
    EXPECT_EQ(demo->stage, 2);
    EXPECT_TRUE(input->Interactable());
    // Each raise adds one to Ant, so two raises give 2.
    input->OnHold.Raise();
    input->OnHold.Raise();
    EXPECT_EQ(SLS::Data().Game.Ant.Value(), 2);

    State::Start<GamePlaingState>();
    EXPECT_FALSE(input->Interactable());
    EXPECT_EQ(input->OnTap.Count(), 0u);
    EXPECT_EQ(input->OnHold.Count(), 0u);
    // With the old handler still attached, this raise would lift Ant to 3.
    input->OnHold.Raise();
    EXPECT_EQ(SLS::Data().Game.Ant.Value(), 2);
}
