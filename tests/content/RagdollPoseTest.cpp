// The rest pose of a ragdoll: a body thrown around while dynamic is put back exactly where it sat
// under its owner once it is kinematic again, whether it was moved, turned, or both.
#include <gtest/gtest.h>

#include <cstring>

#include "common/TestEngine.h"
#include "content/RagdollPose.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RagdollPose, PutsAKinematicBodyBackInItsRestPose) {
    TestEngine t;
    const Vector3 restAt{0.f, 1.f, 0.25f};
    const Quaternion restTurn = Quaternion::Euler({0.f, 30.f, 0.f});
    t.engine().BeginBuild();
    GameObject* owner = t.Create("Enemy");
    GameObject* bone = t.Create("Bone", owner->transform());
    bone->transform()->SetLocalPosition(restAt);
    bone->transform()->SetLocalRotation(restTurn);
    auto* rb = bone->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    owner->AddComponent<RagdollPose>()->bodies = {rb};
    t.engine().EndBuild();
    t.Frame();
    Transform* b = bone->transform();

    // Thrown at death: dynamic, it stays wherever it was put.
    rb->isKinematic = false;
    b->SetLocalPosition({3.f, 0.f, -2.f});
    b->SetLocalRotation(Quaternion::Euler({80.f, 10.f, 0.f}));
    t.Frame();
    EXPECT_NE(b->localPosition(), restAt);

    // Back to life: kinematic, and back in pose to the bit.
    rb->isKinematic = true;
    t.Frame();
    EXPECT_EQ(b->localPosition(), restAt);
    EXPECT_TRUE(SameBits(b->localRotation(), restTurn));

    // Turned only (its place still the rest place): the turn is undone too.
    b->SetLocalRotation(Quaternion::Euler({0.f, 0.f, 45.f}));
    t.Frame();
    EXPECT_EQ(b->localPosition(), restAt);
    EXPECT_TRUE(SameBits(b->localRotation(), restTurn));
    // Moved only.
    b->SetLocalPosition({0.f, 2.f, 0.f});
    t.Frame();
    EXPECT_EQ(b->localPosition(), restAt);
    EXPECT_TRUE(SameBits(b->localRotation(), restTurn));
}

}  // namespace
