// The level camera (following, and the scripted tours that freeze the player) and the small
// feedback components: floating numbers, labels facing the camera, timed removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "game/world/AutoDestroy.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/LookToCam.h"
#include "game/world/Plus.h"
#include "game/world/ReceptionPoint.h"

using namespace props_test;

namespace {

// Where the camera is placed, and also the offset it keeps from the player. A body at (10, 5, 4)
// therefore gives the target (10, 20, -11): x and z are added, while the height stays at 20.
constexpr Vector3 kCameraStart{0, 20, -15};

Vector3 CameraPos(Props& w) { return w.camera->transform()->position(); }

TEST(CameraMover, FollowsThePlayerAtTheStartOffsetIgnoringItsHeight) {
    Props w;
    // The offset is read when the camera starts, so this frame has to pass before the body is
    // moved. Otherwise the move would become part of the offset.
    w.t.Frame();
    EXPECT_EQ(w.camera->start, kCameraStart) << "offset taken from the placement at start";
    w.PlaceBodyAt({10, 5, 4});
    // One physics step closes a share k = 0.02 x speed (0.2) of the gap.
    w.t.engine().Step(0.02);
    const Vector3 target{10, 20, 4 - 15};
    // With the share at 0.2, x goes from 0 to 2 and z from -15 to -14.2 in this single step.
    const Vector3 expect = kCameraStart + (target - kCameraStart) * 0.2f;
    EXPECT_NEAR(CameraPos(w).x, expect.x, 1e-3f);
    EXPECT_NEAR(CameraPos(w).z, expect.z, 1e-3f);
    // Each step leaves 0.8 of the gap, so after three seconds of steps the rest is far below the
    // tolerance.
    w.t.Seconds(3);
    EXPECT_NEAR(CameraPos(w).x, 10.f, 1e-2f);
    EXPECT_NEAR(CameraPos(w).y, 20.f, 1e-4f) << "the player's height is not followed";
    EXPECT_NEAR(CameraPos(w).z, -11.f, 1e-2f);

    w.camera->Look = false;
    w.PlaceBodyAt({-30, 0, 0});
    w.t.Seconds(1);
    EXPECT_NEAR(CameraPos(w).x, 10.f, 1e-2f) << "not following while Look is off";
}

// The camera tour after the first stage: the second reception point, its potion slot and two
// tutorial targets.
class Tour : public ::testing::Test {
protected:
    Props w;
    ReceptionPoint* point = nullptr;
    // The slot with id 1. It has the same id as the reception point, and opening the point is
    // expected to open this slot as well.
    ColbaPlaceHolder* slot = nullptr;
    engine::Transform* first = nullptr;
    engine::Transform* second = nullptr;
    // The tours show no advertisement. The tests read the facade's interstitialTimer to see
    // whether a tour has restarted the cooldown.
    AdsHelper* ads = nullptr;

    Tour() {
        ads = w.MakeAds();
        w.Build([&] {
            // Two slots are made so that ids 0 and 1 both exist, and the slot matching point 1 is
            // the second in the list.
            for (int id = 0; id < 2; ++id) {
                GameObject* s = w.Obj("Slot" + std::to_string(id));
                auto* c = s->AddComponent<ColbaPlaceHolder>();
                c->id = id;
                c->animator = w.Anim(s);
                w.scene->colbas.push_back(c);
                if (id == 1) slot = c;
            }
            GameObject* p = w.Obj("Point1");
            p->transform()->SetPosition({0, 0, 60});
            point = p->AddComponent<ReceptionPoint>();
            point->id = 1;
            point->curentType = ResType::Scorpoion;
            w.scene->points.push_back(point);
            first = p->transform();
            GameObject* t8 = w.Obj("Tutorial8");
            // Placed at height 3 on purpose: the camera is later expected near (40, 20, 60), which
            // shows that it keeps its own height and does not descend to the target's.
            t8->transform()->SetPosition({40, 3, 60});
            second = t8->transform();
        });
        // Lets the camera take its offset while the body is still at its starting place.
        w.t.Frame();
    }
    bool Frozen() const { return w.player->Stop; }
};

TEST_F(Tour, OpensTheSecondPointAndSlotOnArrivalThenVisitsTheSecondTargetAndHandsBack) {
    // A known step to count from: it must stay at 10 through the first stop and become 11 on
    // arrival at the second target.
    w.Game().TutorialStep.SetValue(10);
    engine::LogCapture log;
    w.camera->speed = 20.f;
    w.PlaceBodyAt({5, 0, 0});
    w.camera->ShowObject(first, second, point->gameObject());
    EXPECT_FALSE(w.camera->Look);
    EXPECT_TRUE(Frozen());
    // startMovePos holds the starting placement, not the follow position for a body at x = 5 which
    // the camera itself has taken by now.
    EXPECT_EQ(w.camera->startMovePos, kCameraStart);
    // The tour starts from the follow position and travels at 20 u/s, level, toward z = 60.
    EXPECT_NEAR(CameraPos(w).y, 20.f, 1e-4f);
    EXPECT_NEAR(CameraPos(w).x, 5.f, 0.4f);

    // 75 units to within 10 of the point: 65 / 20 = 3.25 s.
    w.t.Seconds(3.1);
    // 3.1 s at 20 u/s is 62 units, which leaves about 13 to go, so nothing may have opened yet.
    // The next 0.2 s carries the camera past the limit of 10.
    EXPECT_FALSE(point->IsOpen);
    EXPECT_FALSE(slot->IsOpen);
    w.t.Seconds(0.2);
    EXPECT_TRUE(point->IsOpen);
    EXPECT_TRUE(slot->IsOpen);
    // Opening is also written to the saved game, in both lists, at the index given by the point's
    // id.
    EXPECT_TRUE(w.Game().ReceptionPoints[1]);
    EXPECT_TRUE(w.Game().StationPoints[1]);
    EXPECT_TRUE(log.Contains("Open"));
    const Vector3 arrived = CameraPos(w);
    // The clock now stands at 3.3 + 1.9 = 5.2 s and the wait ends near 3.25 + 2 = 5.25 s, so this
    // margin is narrow. A change to speed or distance means working these times out again.
    w.t.Seconds(1.9);
    EXPECT_EQ(CameraPos(w), arrived) << "it waits 2 s at the first target";
    EXPECT_EQ(w.Game().TutorialStep.Value(), 10);

    // About 40 units remain to the second target, some 2 s at 20 u/s. The camera arrives near 7.2
    // s, and at 7.7 s it is inside its second wait, with the player still frozen.
    w.t.Seconds(2.5);  // on to the second target, within 1
    EXPECT_LE(Vector3::Distance(CameraPos(w), {40, 20, 60}), 1.f);
    EXPECT_EQ(w.Game().TutorialStep.Value(), 11);
    EXPECT_TRUE(Frozen());
    // The timer still has its initial value: the cooldown restarts when the tour ends, not when
    // the second target is reached.
    EXPECT_EQ(ads->interstitialTimer, AdsHelper::kMinDateTime);
    w.t.Seconds(2.1);
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(w.camera->Look);
    EXPECT_NE(ads->interstitialTimer, AdsHelper::kMinDateTime) << "the interstitial cooldown restarts";
}

TEST_F(Tour, ATourWithOneTargetEndsTwoSecondsAfterArrivingAndTouchesNothingElse) {
    w.Game().TutorialStep.SetValue(10);
    GameObject* machine = w.Obj("Machine");
    // The level distance from z = -15 to z = -8 is 7. Counting the 20 units of height it would be
    // about 21, so this case also proves that arrival ignores height.
    machine->transform()->SetPosition({0, 0, -8});  // within 10 of the camera: reached at once
    w.camera->ShowObject(machine->transform(), nullptr, nullptr);
    EXPECT_TRUE(Frozen());
    w.t.Seconds(1.9);
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(CameraPos(w), (Vector3{0, 20, -15})) << "already within 10: it does not move";
    w.t.Seconds(0.2);
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(w.camera->Look);
    EXPECT_EQ(w.Game().TutorialStep.Value(), 10);
    // A tour without a second target leaves both the tutorial step and the interstitial cooldown
    // as they were.
    EXPECT_EQ(ads->interstitialTimer, AdsHelper::kMinDateTime);
    EXPECT_FALSE(point->IsOpen);
}

TEST_F(Tour, OnlyAnObjectCarryingAReceptionPointIsOpened) {
    GameObject* decoy = w.Obj("Decoy");
    // The third argument is the object to open. The camera still travels to the reception point,
    // but the object handed over carries no ReceptionPoint, so arriving there must open nothing.
    w.camera->ShowObject(first, nullptr, decoy);
    w.t.Seconds(6.3);  // 65 units at 10 u/s
    EXPECT_TRUE(Frozen());
    // At the default speed arrival comes at 6.5 s and the end of the wait at 8.5 s. The clock now
    // reads 8.8 s.
    w.t.Seconds(2.5);
    EXPECT_FALSE(point->IsOpen);
    EXPECT_FALSE(slot->IsOpen);
    EXPECT_FALSE(Frozen());
}

TEST_F(Tour, ANewTourReplacesTheOneRunning) {
    w.camera->ShowObject(first, second, point->gameObject());
    w.t.Seconds(0.5);
    GameObject* near = w.Obj("Near");
    w.camera->ShowObject(near->transform(), nullptr, nullptr);
    // Had the first tour gone on, it would have reached the point after about 6.5 s and opened it.
    // Ten seconds are enough to expose a routine left running beside the new one.
    w.t.Seconds(10);
    EXPECT_FALSE(point->IsOpen) << "the first tour never arrived";
    // The first tour froze the player and was cut off before it could release it, so the tour that
    // replaces it has to do so.
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(w.camera->Look);
}

// A floating number made from a template, as the bodies and enemies do.
struct Floating {
    // This reference turns false once the object is destroyed. The two raw pointers below do not,
    // so obj has to be tested before they are used late in a test.
    engine::Ref<GameObject> obj;
    Plus* plus = nullptr;
    engine::Text* text = nullptr;
};

Floating MakePlus(float speed, float offset, Vector3 at, Vector3 euler = {}) {
    Floating f;
    engine::Prefab templ{"Plus", [speed, offset](GameObject& g) {
                             auto* p = g.AddComponent<Plus>();
                             p->text = g.AddComponent<engine::Text>();
                             p->speed = speed;
                             p->offset = offset;
                         }};
    GameObject* g = engine::Instantiate(templ, at, engine::Quaternion::Euler(euler));
    f.obj = g;
    f.plus = g->GetComponent<Plus>();
    f.text = g->GetComponent<engine::Text>();
    // The lifetime counts from this call, which also sets the text. The prefab has already filled
    // in text, speed and offset, and the call depends on them.
    f.plus->StartMove("-25", true);
    return f;
}

TEST(Plus, ShowsItsTextRisesTowardItsTargetAndExpiresEarly) {
    Props w;
    Floating f = MakePlus(10.f, 2.f, {3, 1, 0});
    EXPECT_EQ(f.text->text, "-25");
    w.t.Frame();
    EXPECT_NEAR(f.plus->start.y, 1.f, 0.05f) << "the rise starts where the number was made";
    EXPECT_NEAR(f.plus->start.x, 3.f, 1e-4f);
    w.t.Seconds(0.9);
    ASSERT_TRUE(f.obj);
    const Vector3 p = f.obj->transform()->position();
    EXPECT_NEAR(p.x, 3.f, 1e-4f);
    // The gap to the target is 12 at first. Over some 55 frames at 1/600 each, about 0.91 of it
    // remains, so y is near 2.1, between the two limits.
    EXPECT_GT(p.y, 1.5f) << "rising toward y = 1 + 2 + 10";
    EXPECT_LT(p.y, 3.f) << "a share 1/600 of the gap per frame: well short of the target";
    w.t.Seconds(0.15);
    EXPECT_FALSE(f.obj) << "removed speed / 10 = 1 s after it started";
}

TEST(Plus, TheLifetimeFollowsSpeedAndTheRiseFollowsItsOwnUp) {
    Props w;
    Floating f = MakePlus(5.f, 0.f, {0, 0, 0}, {0, 0, -90});  // its up points along +x
    w.t.Seconds(0.4);
    ASSERT_TRUE(f.obj);
    // The gain is along x and y stays at 0, so the rise uses the object's own rotated up and not
    // the world's.
    EXPECT_GT(f.obj->transform()->position().x, 0.5f);
    EXPECT_NEAR(f.obj->transform()->position().y, 0.f, 1e-3f);
    w.t.Seconds(0.15);
    EXPECT_FALSE(f.obj) << "speed 5: half a second";
}

TEST(LookToCam, TurnsItsLabelTowardTheLevelCamera) {
    Props w;
    GameObject* label = nullptr;
    w.Build([&] {
        label = w.Obj("Label");
        label->transform()->SetPosition({0, 0, 10});
        label->AddComponent<LookToCam>();
    });
    w.t.Frame();
    // With following on, the camera would be pulled back toward the player and away from the
    // places set below.
    w.camera->Look = false;
    for (Vector3 cam : {Vector3{0, 20, -15}, Vector3{30, 0, 10}}) {
        w.camera->transform()->SetPosition(cam);
        w.t.Frame();
        // The label's forward axis must point at the camera. From (0, 0, 10), the first place
        // gives about (0, 0.62, -0.78) and the second, level and to the side, gives (1, 0, 0).
        const Vector3 want = (cam - Vector3{0, 0, 10}).normalized();
        const Vector3 f = label->transform()->forward();
        EXPECT_NEAR(f.x, want.x, 1e-3f);
        EXPECT_NEAR(f.y, want.y, 1e-3f);
        EXPECT_NEAR(f.z, want.z, 1e-3f);
    }
}

// Turns toward the camera in every frame, with no shortcut: what LookToCam must match.
class TurnsEveryFrame : public engine::Component {
public:
    engine::Transform* cam = nullptr;
    // The pointer is used without a check, so cam has to be set before the first frame runs.
    void LateUpdate() override { transform()->LookAt(*cam); }
};

// Compares bits and not values within a tolerance, since a turn wrongly skipped after a tiny move
// would pass a tolerance. Even a quaternion and its negative, which are the same rotation, count
// as different here.
bool SameBits(engine::Quaternion a, engine::Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A label that skips the turn when nothing it depends on changed must still hold, after every
// frame, the very rotation a turn made in that frame would give: through a parent that moves,
// turns, moves back, a camera that moves and stands, a label turned by something else, and a
// move of camera and parent by the same step.
TEST(LookToCam, HoldsExactlyTheRotationOfATurnInEveryFrame) {
    Props w;
    GameObject* carrier = nullptr;
    GameObject* label = nullptr;
    GameObject* reference = nullptr;
    w.Build([&] {
        carrier = w.Obj("Carrier");
        carrier->transform()->SetPosition({3, 0, 10});
        label = w.Obj("Label", carrier);
        label->transform()->SetLocalPosition({0, 2, 0});
        label->AddComponent<LookToCam>();
        // Label and reference share a parent and a local position, so they look at the camera from
        // the same place and their local rotations can be compared bit for bit.
        reference = w.Obj("Reference", carrier);
        reference->transform()->SetLocalPosition({0, 2, 0});
        reference->AddComponent<TurnsEveryFrame>()->cam = w.camera->transform();
    });
    w.t.Frame();
    w.camera->Look = false;
    engine::Transform* c = w.camera->transform();
    engine::Transform* p = carrier->transform();
    // The empty steps are where a label may skip its turn, and the steps that follow check that it
    // notices the next change. The order matters, as the moves add up from one step to the next.
    const std::function<void()> steps[] = {
        [] {},
        [&] { p->SetPosition(p->position() + Vector3{0.25f, 0, 0}); },
        [] {},
        [&] { p->SetRotation(engine::Quaternion::Euler({0, 30, 0})); },
        [] {},
        [&] { c->SetPosition({-4, 18, -12}); },
        [&] { label->transform()->SetLocalRotation(engine::Quaternion::Euler({10, 0, 0})); },
        [] {},
        [&] {
            // Parent and camera move together, so the offset between them is unchanged apart from
            // rounding. Rounding can still alter the last bits of the turn, and the comparison
            // below would show it.
            p->SetPosition(p->position() + Vector3{1, 0, 1});
            c->SetPosition(c->position() + Vector3{1, 0, 1});
        },
        [&] { p->SetRotation(engine::Quaternion::identity()); },
        [&] { p->SetPosition({3, 0, 10}); },
        [] {},
    };
    int frame = 0;
    for (const auto& step : steps) {
        step();
        w.t.Frame();
        // The reference is turned every frame; the label's rotation must be that of the reference.
        EXPECT_TRUE(SameBits(label->transform()->localRotation(), reference->transform()->localRotation()))
            << "frame " << frame;
        ++frame;
    }
}

TEST(AutoDestroy, RemovesItsObjectSecSecondsAfterItIsEnabled) {
    Props w;
    engine::Ref<GameObject> fx;
    w.Build([&] {
        GameObject* g = w.Obj("Effect", nullptr, false);
        g->AddComponent<AutoDestroy>()->sec = 0.5f;
        fx = g;
    });
    // Four times the delay passes while the object is inactive, so the countdown must start when
    // it is enabled and not when it is created.
    w.t.Seconds(2);
    EXPECT_TRUE(fx) << "not enabled yet";
    fx->SetActive(true);
    w.t.Seconds(0.45);
    EXPECT_TRUE(fx);
    w.t.Seconds(0.1);
    EXPECT_FALSE(fx);

    // Leaves sec alone in order to test its default. The instance is active from the start, so its
    // second begins at once, and 0.95 s and 1.05 s bracket it.
    engine::Prefab templ{"Spark", [](GameObject& g) { g.AddComponent<AutoDestroy>(); }};
    engine::Ref<GameObject> spark = engine::Instantiate(templ);
    w.t.Seconds(0.95);
    EXPECT_TRUE(spark);
    w.t.Seconds(0.1);
    EXPECT_FALSE(spark) << "one second unless set otherwise";
}

}  // namespace
