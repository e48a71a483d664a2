/*
 * Runs the same checks on GameSceneBase and SceneCameraHelper through one typed fixture, and a
 * shorter lifecycle check on BaseGameScene. Init hides the scene object, StartScene shows it and
 * StopScene hides it again. SetCamera makes the main camera a child of the chosen anchor and
 * brings it there at once or over a given time, then calls back.
 */
#include <gtest/gtest.h>

#include "common/TestEngine.h"
#include "game/app/BaseGameScene.h"
#include "game/app/GameSceneBase.h"
#include "game/app/SceneCameraHelper.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::TestEngine;

namespace {
template <class Scene>
class SceneBases : public ::testing::Test {
protected:
    TestEngine t;
    Scene* scene = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* anchor = nullptr;
    int calls = 0;
    void SetUp() override {
        t.engine().BeginBuild();
        scene = t.Create("Scene")->template AddComponent<Scene>();
        auto* cam = t.Create("Camera");
        cam->tag = "MainCamera";
        camera = cam->transform();
        camera->SetPosition({0, 10, -10});
        camera->SetRotation(Quaternion::Euler(30, 0, 0));
        anchor = t.Create("Anchor")->transform();
        anchor->SetPosition({5, 2, 3});
        anchor->SetRotation(Quaternion::Euler(0, 90, 0));
        // Slot 0 is left null on purpose: the tests ask for index 1, so an empty slot beside the
        // chosen one must do no harm.
        scene->CameraPositions = {nullptr, anchor};
        t.engine().EndBuild();
    }
    void ExpectOnAnchor() {
        EXPECT_EQ(camera->parent(), anchor);
        EXPECT_NEAR(Vector3::Distance(camera->position(), anchor->position()), 0.f, 1e-5f);
        EXPECT_NEAR(Quaternion::Angle(camera->rotation(), anchor->rotation()), 0.f, 1e-2f);
    }
};
using Kinds = ::testing::Types<GameSceneBase, SceneCameraHelper>;
TYPED_TEST_SUITE(SceneBases, Kinds);
}  // namespace

TYPED_TEST(SceneBases, LifecycleSwitchesTheObject) {
    this->scene->Init();
    EXPECT_FALSE(this->scene->gameObject()->activeSelf());
    this->scene->StartScene();
    EXPECT_TRUE(this->scene->gameObject()->activeSelf());
    this->scene->StopScene();
    EXPECT_FALSE(this->scene->gameObject()->activeSelf());
}

TYPED_TEST(SceneBases, SetCameraWithoutTimeSnapsAndCallsBackAtOnce) {
    this->scene->SetCamera(1, 0.f, [this] { ++this->calls; });
    EXPECT_EQ(this->calls, 1);
    this->ExpectOnAnchor();
    // The camera is now a child of the anchor, so standing on it means a local position of zero.
    EXPECT_EQ(this->camera->localPosition(), Vector3::zero());
}

TYPED_TEST(SceneBases, SetCameraGlidesOverTheGivenGameTime) {
    const Vector3 start = this->camera->position();
    this->scene->SetCamera(1, 1.5f, [this] { ++this->calls; });
    // Re-parented keeping its world placement.
    EXPECT_NEAR(Vector3::Distance(this->camera->position(), start), 0.f, 1e-4f);
    this->t.Seconds(0.75);
    EXPECT_EQ(this->calls, 0);
    const float half = Vector3::Distance(this->camera->position(), this->anchor->position());
    // After 0.75 s of 1.5 s half of the way should be left. The slack of 0.2 covers frame steps
    // that do not land exactly on the middle.
    EXPECT_NEAR(half, Vector3::Distance(start, this->anchor->position()) * 0.5f, 0.2f);
    // This brings the glide to about 1.45 s, just short of its end, so the callback must still be
    // waiting. The five frames below carry it past 1.5 s.
    this->t.Seconds(0.7);
    EXPECT_EQ(this->calls, 0);
    this->t.Frame(5);
    EXPECT_EQ(this->calls, 1);
    this->ExpectOnAnchor();
    // Another second shows that the finished glide does not call back again.
    this->t.Seconds(1);
    EXPECT_EQ(this->calls, 1);
}

TEST(BaseGameScene, LifecycleAndRelease) {
    TestEngine t;
    auto* s = t.Create("Scene")->AddComponent<BaseGameScene>();
    s->Init();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    s->StartScene();
    EXPECT_TRUE(s->gameObject()->activeSelf());
    // Called while the scene is still running: StopScene has to work after it.
    s->Release();
    s->StopScene();
    EXPECT_FALSE(s->gameObject()->activeSelf());
}
