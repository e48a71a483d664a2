// The controller's tutorial pointer: the goal at the saved step, the arrival rule, and the steps
// it advances itself (5 -> 6 once ten spider parts are carried, 13 -> 14 on arrival).
#include <gtest/gtest.h>

#include "PlayerTestWorld.h"

namespace player_test {
namespace {

// SetUp lays the floor and the goals before a test calls Start, so the goal list is there when the
// controller first runs. Every test gets a fresh world, and a step saved by one cannot reach
// another.
class Pointer : public ::testing::Test, public PlayerWorld {
protected:
    void SetUp() override {
        Floor({0, -0.5f, 0}, {240, 1, 40});
        MakeTutorialTargets();
    }
    // The saved step and the part count are set before the player exists, because the goal at the
    // start is taken from the saved step. The single frame lets the controller choose it, so a
    // caller can check the target straight away.
    PlayerRig Start(int step, int ants = 0) {
        Game().TutorialStep.SetValue(step);
        Game().Ant.SetValue(ants);
        PlayerRig r = MakePlayer({0, kStand, 0});
        te.Frame();
        return r;
    }
    Transform* Goal(int i) { return scene->Tutorial[static_cast<size_t>(i)].get(); }
    // Moves the player to one unit beside the goal and runs one frame, so the checks that follow
    // see the state of the arrival frame itself.
    void Arrive(PlayerRig& r, int i) {
        r.player->transform()->SetPosition(Goal(i)->position() + Vector3(1, kStand, 0));
        te.Frame();
    }
};

TEST_F(Pointer, StepZeroPointsAtTheFirstGoalAndOnArrivalAsksForTenSpiderParts) {
    PlayerRig r = Start(0);
    EXPECT_EQ(r.player->target.get(), Goal(0));
    EXPECT_TRUE(r.arrowBig->activeSelf());
    Arrive(r, 0);
    EXPECT_EQ(Massage(), "收集10个蜘蛛零件");
    EXPECT_FALSE(r.player->target);
    EXPECT_FALSE(r.arrowBig->activeSelf());
    // Emptied so that a repeat of the message would show: ten more frames at an unchanged step
    // must leave it blank.
    massageText->text.clear();
    te.Frame(10);
    EXPECT_FALSE(r.player->target) << "no new goal until the step changes";
    EXPECT_EQ(Massage(), "");
    Game().TutorialStep.SetValue(1);
    te.Frame();
    EXPECT_EQ(r.player->target.get(), Goal(1));
}

TEST(PointerSteps, StepsOneToFourPointAtTheirGoalAgainRightAfterArrival) {
    // The step has to be saved before the player is made, so each pass builds its own world.
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        PlayerWorld w;
        w.Floor({0, -0.5f, 0}, {240, 1, 40});
        w.MakeTutorialTargets();
        w.Game().TutorialStep.SetValue(step);
        PlayerRig r = w.MakePlayer({0, kStand, 0});
        w.te.Frame();
        Transform* goal = w.scene->Tutorial[static_cast<size_t>(step)].get();
        EXPECT_EQ(r.player->target.get(), goal);
        r.player->transform()->SetPosition(goal->position() + Vector3(0, kStand, 2));
        w.te.Frame();
        EXPECT_FALSE(r.player->target) << "cleared on arrival";
        // The player has not moved and the step is the same, yet one more frame brings the goal
        // back.
        w.te.Frame();
        EXPECT_EQ(r.player->target.get(), goal) << "and chosen again while the step stays";
        EXPECT_EQ(w.TutorialStep(), step);
    }
}

TEST_F(Pointer, TenSpiderPartsAtStepFiveSendThePlayerBackToTheBase) {
    PlayerRig r = Start(5, 9);
    EXPECT_EQ(r.player->target.get(), Goal(5)) << "the goal of the saved step, from the start";
    Arrive(r, 5);
    te.Frame(5);
    EXPECT_FALSE(r.player->target) << "nine parts are not enough";
    EXPECT_EQ(TutorialStep(), 5);
    EXPECT_FALSE(lights[0]->activeSelf());
    // The tenth part arrives while the player has no target. One frame then raises the step to 6,
    // lights the first lamp and points again, still at goal 5 and not at goal 6.
    Game().Ant.SetValue(10);
    te.Frame();
    EXPECT_EQ(TutorialStep(), 6);
    EXPECT_EQ(r.player->target.get(), Goal(5));
    EXPECT_EQ(Massage(), "返回基地制作药水");
    EXPECT_TRUE(lights[0]->activeSelf());
}

TEST_F(Pointer, TheWayBackToTheBaseIsShownByACameraTourThatHoldsThePlayer) {
    Game().TutorialStep.SetValue(5);
    Game().Ant.SetValue(10);
    PlayerRig r = MakePlayer({0, kStand, 0});
    AddDoorsAndCamera(r);
    // Start is not used here because the doors and the camera need the rig, and goal 5 has to be
    // moved 60 units away before the first frame runs.
    scene->Tutorial[5]->SetPosition({0, 0, 60});
    te.Frame();
    r.player->transform()->SetPosition(Goal(5)->position() + Vector3(0, kStand, -2));  // arrive at step 5's goal
    te.Frame();
    // Back at the origin, so the check of the held player below has a known place to measure from.
    r.player->transform()->SetPosition({0, kStand, 0});
    te.Frame();
    ASSERT_EQ(TutorialStep(), 6);
    EXPECT_FALSE(scene->Camera->Look);
    EXPECT_TRUE(r.player->Stop) << "the tour holds the player";
    // Half a second of stick input must leave the player within 0.001 of the origin while Stop is
    // set.
    joystick->SetInput(1, 0);
    te.Seconds(0.5);
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), {0, kStand, 0}), 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return !r.player->Stop; }, 10.0));
    EXPECT_TRUE(scene->Camera->Look);
}

TEST_F(Pointer, StepElevenPointsAtTheGateAndRepeatsItsMessage) {
    PlayerRig r = Start(11);
    // The step is not always the index of its goal: step 11 points at goal 9, and step 13 in the
    // next test at goal 7.
    EXPECT_EQ(r.player->target.get(), Goal(9));
    EXPECT_EQ(Massage(), "打开大门");
    EXPECT_TRUE(lights[4]->activeSelf());
    massageText->text.clear();
    Arrive(r, 9);
    te.Frame();
    EXPECT_EQ(r.player->target.get(), Goal(9));
    EXPECT_EQ(Massage(), "打开大门");
    EXPECT_EQ(TutorialStep(), 11);
}

TEST_F(Pointer, StepThirteenEndsOnArrivalAtStepFourteen) {
    PlayerRig r = Start(13);
    EXPECT_EQ(r.player->target.get(), Goal(7));
    EXPECT_EQ(Massage(), "返回基地制作药水");
    EXPECT_TRUE(lights[5]->activeSelf());
    // Here the arrival itself changes the step, within the same frame. The ten frames after it
    // show that step 14 chooses no goal.
    Arrive(r, 7);
    EXPECT_EQ(TutorialStep(), 14);
    te.Frame(10);
    EXPECT_FALSE(r.player->target) << "the pointer is gone for good";
    EXPECT_FALSE(r.arrowBig->activeSelf());
}

TEST(PointerSteps, StepsWithoutARuleOnlyHaveTheGoalOfTheStartAndNoneBeyondTheList) {
    struct Case {
        int step;
        bool goalAtStart;
    };
    // Steps 6 and 9 still have an entry at their own index, so the start finds a goal; from 10 on
    // it finds none. The list is indexed below just for the first kind.
    const Case cases[] = {{6, true}, {9, true}, {10, false}, {12, false}, {14, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        PlayerWorld w;
        w.Floor({0, -0.5f, 0}, {240, 1, 40});
        w.MakeTutorialTargets();
        w.Game().TutorialStep.SetValue(c.step);
        // Fifty parts are well above the ten that step 5 asks for, so a part rule applied to
        // another step would show as a changed step.
        w.Game().Ant.SetValue(50);
        PlayerRig r = w.MakePlayer({0, kStand, 0});
        w.te.Frame();
        if (c.goalAtStart) {
            Transform* goal = w.scene->Tutorial[static_cast<size_t>(c.step)].get();
            EXPECT_EQ(r.player->target.get(), goal);
            r.player->transform()->SetPosition(goal->position() + Vector3(0, kStand, 2));
            w.te.Frame();
        }
        w.te.Frame(3);
        EXPECT_FALSE(r.player->target);
        EXPECT_EQ(w.TutorialStep(), c.step);
    }
}

}  // namespace
}  // namespace player_test
