// The controller: joystick movement that keeps the character on the ground, turning toward a
// touched opponent, contact tracking, the body swap, the returns to the base and the arena.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestWorld.h"
#include "StubOpponents.h"

namespace player_test {
namespace {

// Length in the ground plane only. Leaving out y keeps a small height change from ground snapping
// out of the measured walking distance.
float Flat(Vector3 a) { return std::sqrt(a.x * a.x + a.z * a.z); }

// Each test gets a fresh PlayerWorld, whose constructor has already built the application and
// level before SetUp runs. The ControllerGround tests make their own PlayerWorld instead, because
// they need other floors than this default one.
class Controller : public ::testing::Test, public PlayerWorld {
protected:
    void SetUp() override { Floor(); }
};

// Velocity is the raw stick vector times speed, so a half-pushed stick gives half speed. With
// speed 4, {-0.3, 0.4} must give (-1.2, 0, 1.6), which is 2 units per second and not 4.
TEST_F(Controller, VelocityFollowsTheJoystickUnnormalisedAndTheCharacterRuns) {
    struct Case {
        float h, v;
    };
    const Case cases[] = {{1, 0}, {0.5f, 0}, {0, -1}, {0.6f, 0.8f}, {-0.3f, 0.4f}};
    PlayerRig r = MakePlayer({0, kStand, 0}, 4.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v);
        // Back to the origin before each case, so the runs don't add up and every case starts from
        // the same place on the floor.
        r.player->transform()->SetPosition({0, kStand, 0});
        joystick->SetInput(c.h, c.v);
        te.Frame(2);
        const Vector3 want = Vector3(c.h, 0, c.v) * 4.f;
        EXPECT_NEAR(r.rb->velocity().x, want.x, 1e-4f);
        EXPECT_NEAR(r.rb->velocity().z, want.z, 1e-4f);
        EXPECT_EQ(r.humanAnimator->GetInteger("state"), 1);
        const Vector3 before = r.player->transform()->position();
        te.Seconds(0.5);
        const Vector3 moved = r.player->transform()->position() - before;
        // Half a second at full speed covers 2 units, with a tolerance of 0.2 + 0.02. The fixed
        // 0.02 keeps some slack for the slower cases, where the proportional part shrinks.
        EXPECT_NEAR(Flat(moved), Flat(want) * 0.5f, Flat(want) * 0.1f + 0.02f);
        EXPECT_NEAR(r.player->transform()->position().y, kStand, 1e-3f);
    }
    joystick->SetInput(0, 0);
    te.Frame(2);
    EXPECT_EQ(r.rb->velocity(), Vector3::zero());
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 0);
}

TEST_F(Controller, TheCharacterTurnsTowardItsHeadingAtTheTurningRate) {
    PlayerRig r = MakePlayer({0, kStand, 0}, 4.f, 90.f);
    te.Frame();
    joystick->SetInput(1, 0);  // a quarter turn from +z to +x
    te.Seconds(0.5);
    const float turned = Vector3::Angle(Vector3::forward(), r.player->transform()->forward());
    // 90 degrees per second for half a second gives 45. The further full second is more than the
    // remaining 45 degrees need, so the second check also shows that the turn stops at the heading
    // and doesn't overshoot.
    EXPECT_NEAR(turned, 45.f, 3.f);
    te.Seconds(1.0);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), r.player->transform()->forward()), 0.f, 1.f);
}

TEST(ControllerGround, TheCharacterIsSnappedOntoTheGroundBelowAndFollowsItDown) {
    PlayerWorld w;
    w.Floor({-5, 0.5f, 0}, {10, 1, 10});   // a raised floor, top at y = 1, x from -10 to 0
    w.Floor({10, -0.5f, 0}, {20, 1, 10});  // the lower floor, top at y = 0, x from 0 to 20
    PlayerRig r = w.MakePlayer({-5, 6, 0}, 4.f);
    w.te.Frame();
    EXPECT_NEAR(r.player->transform()->position().y, 1.f + kStand, 1e-3f);
    // The player is created at y = 6, yet startPos has the snapped height. The start position must
    // therefore be stored after the snap, or later returns to the base would put the character in
    // the air.
    EXPECT_NEAR(r.player->startPos.y, 1.f + kStand, 1e-3f);
    w.joystick->SetInput(1, 0);
    // From x = -5 at speed 4 the 8 units take about 2 seconds, so the 5 second limit is generous.
    // Past x = 3 the character is well beyond the raised floor's edge at x = 0.
    ASSERT_TRUE(w.RunUntil([&] { return r.player->transform()->position().x > 3.f; }, 5.0));
    EXPECT_NEAR(r.player->transform()->position().y, kStand, 1e-3f);
    EXPECT_FALSE(r.rb->isKinematic);
}

TEST(ControllerGround, WithNoGroundBelowTheCharacterTurnsButStopsAndBecomesKinematic) {
    PlayerWorld w;
    // This floor spans x and z from -2 to 2 only, so walking along +x runs out of ground after
    // about half a second.
    w.Floor({0, -0.5f, 0}, {4, 1, 4});
    PlayerRig r = w.MakePlayer({0, kStand, 0}, 4.f, 90.f);
    w.te.Frame();
    LogCapture log;
    w.joystick->SetInput(1, 0);
    ASSERT_TRUE(w.RunUntil([&] { return r.rb->isKinematic.value(); }, 3.0));
    EXPECT_TRUE(log.Contains("not ground"));
    const Vector3 stuck = r.player->transform()->position();
    EXPECT_GT(stuck.x, 2.f);
    // The stick now points to +z, back over the floor. The position must stay put while the angle
    // to +z shrinks, which shows that turning doesn't depend on having ground.
    w.joystick->SetInput(0, 1);
    const float headingBefore = Vector3::Angle(Vector3::forward(), r.player->transform()->forward());
    w.te.Seconds(0.5);
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), stuck), 1e-3f);
    EXPECT_LT(Vector3::Angle(Vector3::forward(), r.player->transform()->forward()), headingBefore);
    EXPECT_TRUE(r.rb->isKinematic);
}

TEST_F(Controller, AtRestTheCharacterTurnsTowardTheTouchedMonsterWithASlightTilt) {
    PlayerRig r = MakePlayer({0, kStand, 0}, 4.f, 90.f);
    StillMonster* m = nullptr;
    Build(te.engine(), [&] { m = MakeOpponent<StillMonster>(te.scene(), "Monster", {1.2f, 0, 0}); });
    te.Frame(4);
    ASSERT_EQ(r.player->farmMonster.get(), m);
    // Taken after the contact has been registered, so only the following quarter second is
    // measured. At 90 degrees per second that is 22.5 degrees, between the lower bound of 15 and
    // the upper bound of 27.
    const Quaternion start = r.player->transform()->rotation();
    te.Seconds(0.25);
    const float step = Quaternion::Angle(start, r.player->transform()->rotation());
    EXPECT_GT(step, 15.f);
    EXPECT_LE(step, 90.f * 0.3f + 1e-3f);  // never more than rotateSpeed x time
    te.Seconds(2.0);
    const Vector3 n = (m->transform()->position() - r.player->transform()->position()).normalized();
    // The target keeps the horizontal parts of the direction to the monster but replaces the
    // vertical part with a fixed 0.15, so the character looks slightly upward although the
    // monster's origin is lower.
    const Vector3 want = Vector3(n.x, 0.15f, n.z).normalized();
    EXPECT_LT(Vector3::Angle(r.player->transform()->forward(), want), 1.f);
    EXPECT_EQ(r.rb->velocity(), Vector3::zero());
}

TEST_F(Controller, AtRestTheIdleStateKeepsTheTransformationStatesAndStop) {
    struct Case {
        int state;
        bool stop;
        int expected;
    };
    // At rest, running (1) falls back to idle (0), while 20 and 21 survive so that a body change
    // isn't cut short. With Stop set even 1 stays, and the body becomes kinematic.
    const Case cases[] = {{1, false, 0}, {20, false, 20}, {21, false, 21}, {1, true, 1}};
    PlayerRig r = MakePlayer({0, kStand, 0});
    te.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " stop " << c.stop);
        r.player->Stop = c.stop;
        r.humanAnimator->SetInteger("state", c.state);
        te.Frame(2);
        EXPECT_EQ(r.humanAnimator->GetInteger("state"), c.expected);
        EXPECT_EQ(r.rb->isKinematic, c.stop);
    }
}

TEST_F(Controller, TheFirstOpponentTouchedIsHeldUntilItLeavesEvenWhenItDies) {
    PlayerRig r = MakePlayer({0, kStand, 0});
    StillMonster* a = nullptr;
    StillMonster* b = nullptr;
    StillEnemy* e = nullptr;
    Build(te.engine(), [&] {
        a = MakeOpponent<StillMonster>(te.scene(), "A", {1.f, 0, 0});
        b = MakeOpponent<StillMonster>(te.scene(), "B", {-1.f, 0, 0.5f});
        e = MakeOpponent<StillEnemy>(te.scene(), "Enemy", {0, 0, 1.f});
    });
    te.Frame(3);
    // Both monsters touch from the first step; one of them is held, the enemy independently.
    FarmMonster* first = r.player->farmMonster.get();
    // Which of the two monsters is reported first depends on the contact order, so the test
    // accepts either and names the other one second.
    ASSERT_TRUE(first == a || first == b);
    FarmMonster* second = first == a ? static_cast<FarmMonster*>(b) : a;
    EXPECT_EQ(r.player->damagMonster.get(), e);
    // Only the flag changes here. The object stays where it is and keeps touching, so the hold can
    // end only through the move further down.
    first->IsDestroy = true;
    te.Frame(3);
    EXPECT_EQ(r.player->farmMonster.get(), first) << "a death does not release the held monster";
    first->transform()->SetPosition({15, 0, 15});
    te.Frame(3);
    EXPECT_EQ(r.player->farmMonster.get(), second) << "after the first left, the one still touching is held";
    second->IsDestroy = true;
    second->transform()->SetPosition({-15, 0, 15});
    te.Frame(2);
    EXPECT_FALSE(r.player->farmMonster);
    // A dead monster that walks in is not taken.
    second->transform()->SetPosition({1.f, 0, 0});
    // Three frames were enough for the first contacts to be registered, so an empty slot here
    // means the monster was refused, not that the contact is still to come.
    te.Frame(3);
    EXPECT_FALSE(r.player->farmMonster);
    e->transform()->SetPosition({0, 0, 20});
    te.Frame(2);
    EXPECT_FALSE(r.player->damagMonster);
}

TEST_F(Controller, FinishTransformSwapsTheBodies) {
    PlayerRig r = MakePlayer({0, kStand, 0});
    te.Frame();
    r.humanAnimator->SetInteger("state", 20);
    r.body->transformation = true;
    // The direction of the swap follows from the body currently in use: from the human this leads
    // to the monster, and the next call leads back. The human animator is returned to 0 with Reset
    // set, so it doesn't keep state 20 while hidden.
    r.player->FinishTransform({ResType::Ant});
    EXPECT_FALSE(r.body->gameObject()->activeSelf());
    EXPECT_TRUE(r.monster->gameObject()->activeSelf());
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 0);
    EXPECT_TRUE(r.humanAnimator->GetBool("Reset"));
    // From the monster, any list (even an empty one) returns to the human body in state 21.
    const std::vector<std::vector<ResType>> lists = {{}, {ResType::Crab, ResType::Bron}};
    for (const auto& list : lists) {
        r.player->FinishTransform(list);
        EXPECT_TRUE(r.body->gameObject()->activeSelf());
        EXPECT_FALSE(r.monster->gameObject()->activeSelf());
        EXPECT_FALSE(r.body->transformation);
        EXPECT_EQ(r.player->animator.get(), r.humanAnimator);
        EXPECT_EQ(r.humanAnimator->GetInteger("state"), 21);
        // Leaves the monster active, so the next list again starts from the monster body.
        r.player->FinishTransform({});  // to the monster again
    }
}

TEST_F(Controller, ArenaAndBaseMovesAndThePush) {
    PlayerRig r;
    GameObject* arena = nullptr;
    int teleports = 0;
    Build(te.engine(), [&] {
        // AddPlayer is used inside this larger build so that StartArenaPosition and Teleport are
        // set before the player wakes.
        r = AddPlayer({2, kStand, 3});
        arena = te.Create("ArenaStart");
        arena->transform()->SetPosition({-10, kStand, 10});
        r.player->StartArenaPosition = arena->transform();
        r.player->Teleport = Prefab{"Teleport", [&](GameObject&) { ++teleports; }};
    });
    te.Frame();
    const Vector3 home = r.player->startPos;
    EXPECT_LT(Vector3::Distance(home, {2, kStand, 3}), 1e-3f);
    r.player->SwichArena(false);
    EXPECT_EQ(teleports, 1);
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), arena->transform()->position()), 1e-4f);
    GameObject* effect = te.scene().Find("Teleport");
    ASSERT_NE(effect, nullptr);
    // The effect appears where the character stood before the move, not at the arena.
    EXPECT_LT(Vector3::Distance(effect->transform()->position(), home), 1e-4f);
    r.player->MoveToStart();
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), home), 1e-4f);

    r.player->Stop = true;
    te.Frame();
    ASSERT_TRUE(r.rb->isKinematic);
    // A kinematic body doesn't respond to forces, so Push has to clear the flag that Stop set.
    r.player->Push(Vector3(1, 0, 0) * 1000.f);
    EXPECT_FALSE(r.rb->isKinematic);
    // Stop is cleared before the next frame, since the controller would otherwise make the body
    // kinematic again and hold it in place.
    r.player->Stop = false;
    te.Frame();
    EXPECT_GT(r.player->transform()->position().x, home.x + 0.05f);
}

TEST_F(Controller, BackAtTheStartTheArenaDoorClosesAndTheFarmDoorOpens) {
    PlayerRig r;
    Build(te.engine(), [&] {
        r = AddPlayer({2, kStand, 3});
        GameObject* arena = te.Create("ArenaStart");
        arena->transform()->SetPosition({-10, kStand, 10});
        r.player->StartArenaPosition = arena->transform();
    });
    AddDoorsAndCamera(r);
    te.Frame();
    // Both doors are first put in the opposite of the expected states, so the checks can pass only
    // if MoveToStart changes them. Here 2 stands for closed and 1 for open.
    scene->Fight->Open();
    scene->Farm->Close();
    r.player->transform()->SetPosition({5, kStand, 5});
    r.player->MoveToStart();
    EXPECT_EQ(DoorState(scene->Fight), 2);
    EXPECT_EQ(DoorState(scene->Farm), 1);
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), r.player->startPos), 1e-4f);

    // A won stage: into the arena, then back to the base start in human form.
    r.player->FinishTransform({ResType::Bron});
    ASSERT_TRUE(r.monster->gameObject()->activeSelf());
    scene->Fight->Open();
    // With true the call ends at the base start in human form, unlike the call with false, which
    // leaves the character at the arena position.
    r.player->SwichArena(true);
    EXPECT_TRUE(r.body->gameObject()->activeSelf());
    EXPECT_FALSE(r.monster->gameObject()->activeSelf());
    EXPECT_EQ(r.humanAnimator->GetInteger("state"), 21);
    EXPECT_LT(Vector3::Distance(r.player->transform()->position(), r.player->startPos), 1e-4f);
    EXPECT_EQ(DoorState(scene->Fight), 2);
    EXPECT_EQ(DoorState(scene->Farm), 1);
}

}  // namespace
}  // namespace player_test
