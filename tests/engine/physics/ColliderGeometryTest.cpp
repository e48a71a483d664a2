/*
 * Checks what colliders report about their shape, what rays hit on them, and which rigidbody they
 * belong to. Each test builds its own engine, sets shape, transform or parent values directly and
 * asks again without advancing a frame itself, so a change has to show in the very next call.
 * Expected positions are worked out by hand in world space.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {
void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

TEST(ColliderGeometry, BoxBoundsAndClosestPointFollowScaleRotationAndCentre) {
    TestEngine t;
    GameObject* go = MakeBox(t, "Box", {10, 0, 0}, {2, 1, 4});
    auto* box = go->GetComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};
    go->transform()->SetLocalScale({1, 2, 1});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // World size (2, 2, 4) turned a quarter: 4 along x, 2 along z; the centre is 1 up.
    Collider::Bounds b = box->bounds();
    ExpectNear(b.min, {8, 0, -1});
    ExpectNear(b.max, {12, 2, 1});
    // An outside point is clamped on each axis to the box: here y drops from 5 to the top face at
    // 2, and below x drops from 20 to 12.
    ExpectNear(box->ClosestPoint({10, 5, 0}), {10, 2, 0});
    ExpectNear(box->ClosestPoint({20, 1, 0}), {12, 1, 0});
    ExpectNear(box->ClosestPoint({10.5f, 1, 0.5f}), {10.5f, 1, 0.5f});  // inside: itself
}

TEST(ColliderGeometry, SpheresStayRoundAndCapsulesRunAlongTheirAxis) {
    TestEngine t;
    GameObject* ball = MakeBall(t, "Ball", {0, 0, 0}, 0.5f);
    ball->transform()->SetLocalScale({1, 3, 2});
    auto* sphere = ball->GetComponent<SphereCollider>();
    // The largest scale factor applies to every axis: 0.5 * 3 = 1.5.
    ExpectNear(sphere->bounds().max, {1.5f, 1.5f, 1.5f});
    ExpectNear(sphere->ClosestPoint({0, 0, 10}), {0, 0, 1.5f});

    GameObject* pill = t.Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.f;
    capsule->direction = 0;
    // The height includes both caps, so the ends lie at 3 / 2 = 1.5 along x, and the radius alone
    // sets y and z.
    ExpectNear(capsule->bounds().min, {-1.5f, -0.5f, -0.5f});
    ExpectNear(capsule->bounds().max, {1.5f, 0.5f, 0.5f});
    ExpectNear(capsule->ClosestPoint({5, 0, 0}), {1.5f, 0, 0});
    // The straight part spans x from -1 to 1, so x stays 0.5 and y drops to the side.
    ExpectNear(capsule->ClosestPoint({0.5f, 3, 0}), {0.5f, 0.5f, 0});
    // Shorter than its diameter: a sphere.
    capsule->height = 0.5f;
    ExpectNear(capsule->bounds().max, {0.5f, 0.5f, 0.5f});
}

TEST(ColliderGeometry, CapsulesCollideAsTheyAreShaped) {
    // A capsule lying along z, 3 long: flat on top along its middle, round over its caps.
    TestEngine t;
    GameObject* pill = t.Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // The radius keeps its default, which the heights expected below need to be 0.5.
    capsule->height = 3.f;
    capsule->direction = 2;
    auto onTop = [](float z) {
        auto hit = Physics::Raycast({0, 5, z}, Vector3::down());
        // A miss gives -1, which no hit on this capsule can, as its lowest point is y = -0.5.
        return hit ? hit->point.y : -1.f;
    };
    // Bullet's ray test against round shapes converges to within a few thousandths.
    EXPECT_NEAR(onTop(0.9f), 0.5f, 3e-3f);
    // The cap's centre is at z = 1.5 - 0.5 = 1, so this ray lands 0.2 beyond it and meets the
    // surface at sqrt(0.5² - 0.2²), about 0.458.
    EXPECT_NEAR(onTop(1.2f), std::sqrt(0.25f - 0.04f), 3e-3f);
    EXPECT_EQ(onTop(1.6f), -1.f);
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, Vector3::down())->collider, capsule);
}

TEST(ColliderGeometry, AttachedRigidbodyIsTheNearestEnabledBodyAbove) {
    TestEngine t;
    GameObject* root = t.Create("Root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* arm = t.Create("Arm", root->transform());
    GameObject* hand = MakeBox(t, "Hand", {}, {1, 1, 1}, false, arm->transform());
    auto* collider = hand->GetComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), rootBody);
    auto* armBody = arm->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), armBody);
    armBody->SetEnabled(false);
    // A disabled body is passed over and the search goes on to the root.
    EXPECT_EQ(collider->attachedRigidbody(), rootBody);
    hand->transform()->SetParent(nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}
