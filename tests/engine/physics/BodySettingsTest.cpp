// A body whose settings stand as they were applied is passed over by the step's push. These cases
// let a body move untouched for a while (so nothing is asked of it), then change one setting (or
// the world's gravity, or a setting and back around a query, which applies what it sees) and check
// that the very next step applies it.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {
constexpr float kStep = 0.02f;

struct Case {
    const char* name;
    std::function<void(Rigidbody&)> setup;   // before the first step
    std::function<void(Rigidbody&)> change;  // after the body moved untouched for a while
    // The velocity and angular velocity the step after the change should leave, from the ones
    // before it.
    std::function<void(Vector3 v, Vector3 w, Vector3 v1, Vector3 w1)> check;
};
}  // namespace

TEST(BodySettings, AChangeToABodyLeftAloneTakesEffectAtTheNextStep) {
    const float g = 9.81f;
    const Case cases[] = {
        {"gravity switched on",
         [](Rigidbody&) {},
         [](Rigidbody& rb) { rb.useGravity = true; },
         [g](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_NEAR(v1.y - v.y, -g * kStep, 1e-4f); }},
        {"gravity switched off",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody& rb) { rb.useGravity = false; },
         [](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_FLOAT_EQ(v1.y, v.y); }},
        {"the world's gravity",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody&) { Physics::SetGravity({0, -20, 0}); },
         [](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_NEAR(v1.y - v.y, -20.f * kStep, 1e-4f); }},
        {"drag",
         [](Rigidbody& rb) { rb.SetVelocity({10, 0, 0}); },
         [](Rigidbody& rb) { rb.drag = 5.f; },
         [](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_NEAR(v1.x, v.x * (1.f - 5.f * kStep), 1e-3f); }},
        {"angular drag",
         [](Rigidbody& rb) {
             rb.angularDrag = 0.f;
             rb.SetAngularVelocity({0, 4, 0});
         },
         [](Rigidbody& rb) { rb.angularDrag = 10.f; },
         [](Vector3, Vector3 w, Vector3, Vector3 w1) { EXPECT_NEAR(w1.y, w.y * (1.f - 10.f * kStep), 1e-3f); }},
        {"made kinematic",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody& rb) { rb.isKinematic = true; },
         [](Vector3 v, Vector3, Vector3 v1, Vector3) {
             EXPECT_LT(v.y, -0.1f);
             EXPECT_FLOAT_EQ(v1.y, v.y);  // the mirror keeps the last velocity; the body stops falling
         }},
        {"made kinematic before a query and dynamic again after it",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody& rb) {
             rb.isKinematic = true;
             Physics::SyncTransforms();
             rb.isKinematic = false;
         },
         [g](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_NEAR(v1.y - v.y, -g * kStep, 1e-4f); }},
        {"gravity switched off before a query and on again after it",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody& rb) {
             rb.useGravity = false;
             Physics::SyncTransforms();
             rb.useGravity = true;
         },
         [g](Vector3 v, Vector3, Vector3 v1, Vector3) { EXPECT_NEAR(v1.y - v.y, -g * kStep, 1e-4f); }},
        {"a frozen axis",
         [](Rigidbody& rb) { rb.useGravity = true; },
         [](Rigidbody& rb) { rb.constraints = RigidbodyConstraints::FreezePositionY; },
         [](Vector3, Vector3, Vector3 v1, Vector3) { EXPECT_EQ(v1.y, 0.f); }},
    };
    for (const Case& k : cases) {
        TestEngine t;
        Physics::SetGravity({0, -g, 0});
        GameObject* ball = MakeBall(t, "Ball", {0, 100, 0});
        Rigidbody* rb = Float(ball);
        k.setup(*rb);
        Steps(t, 10);
        const Vector3 v = rb->velocity(), w = rb->angularVelocity();
        const Vector3 where = ball->transform()->position();
        k.change(*rb);
        Steps(t, 1);
        SCOPED_TRACE(k.name);
        k.check(v, w, rb->velocity(), rb->angularVelocity());
        if (std::string(k.name) == "made kinematic") {
            Steps(t, 3);
            EXPECT_EQ(ball->transform()->position(), where);
        }
        Physics::SetGravity({0, -g, 0});
    }
}
