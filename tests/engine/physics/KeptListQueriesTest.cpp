// The ray and sphere queries that write over a caller's list give exactly what the ones that
// return a new list give: the same colliders in the same order with the same hit values, nothing
// left over from the list's last use.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// Statics on two layers, a trigger, a kinematic cart of two colliders and loose balls.
struct Field {
    TestEngine t;
    int ground = GroundLayer();
    GameObject* floor = MakeBox(t, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = MakeBox(t, "Crate", {0, 1, 0}, {2, 2, 2});
    GameObject* cloud = MakeBox(t, "Cloud", {0, 4, 0}, {2, 1, 2}, true);
    GameObject* cart = t.Create("Cart");
    Field() {
        floor->layer = ground;
        cart->transform()->SetPosition({-3, 3, 0});
        Float(cart, true);
        cart->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
        MakeBox(t, "Wheel", {-3, 2, 0}, {1, 1, 1}, false, cart->transform())->layer = ground;
        for (int i = 0; i < 6; ++i) MakeBall(t, "Ball" + std::to_string(i), {1.5f + 0.7f * i, 0.5f, 0.3f * i}, 0.4f, i == 4);
        Steps(t, 2);
    }
};

void ExpectSameHits(const std::vector<RaycastHit>& want, const std::vector<RaycastHit>& got, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].collider, want[i].collider) << what << " hit " << i;
        EXPECT_EQ(got[i].rigidbody, want[i].rigidbody) << what << " hit " << i;
        EXPECT_EQ(got[i].transform, want[i].transform) << what << " hit " << i;
        // Computed the same way: equal to the last bit.
        EXPECT_EQ(got[i].distance, want[i].distance) << what << " hit " << i;
        EXPECT_EQ(got[i].point, want[i].point) << what << " hit " << i;
        EXPECT_EQ(got[i].normal, want[i].normal) << what << " hit " << i;
    }
}

}  // namespace

TEST(KeptListQueries, SphereAnswersAsTheReturnedList) {
    Field f;
    const uint32_t groundOnly = LayerMask::GetMask("Ground");
    struct Case {
        Vector3 centre;
        float radius;
        uint32_t mask;
        QueryTriggerInteraction triggers;
    } cases[] = {
        {{1.5f, 1, 0}, 2.f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},
        {{1.5f, 1, 0}, 5.f, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{1.5f, 1, 0}, 5.f, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{-3, 2.5f, 0}, 1.f, groundOnly, QueryTriggerInteraction::UseGlobal},
        {{0, 3.4f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{0, 3.4f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore},  // nothing
        {{0, 1, 0}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},   // inside the crate
        {{40, 1, 0}, 1.f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},   // far away
        {{2, 0.5f, 0}, 12.f, Physics::AllLayers, QueryTriggerInteraction::Collide},  // everything
    };
    // One list for every case, in an order where a long answer comes before a short one.
    std::vector<Collider*> kept = {nullptr, nullptr, nullptr};
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            const std::vector<Collider*> want = Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers);
            const size_t n = Physics::OverlapSphere(c.centre, c.radius, kept, c.mask, c.triggers);
            EXPECT_EQ(kept, want) << "sphere at " << c.centre.x << "," << c.centre.y << " radius " << c.radius;
            EXPECT_EQ(n, want.size());
        }
    // The widest sphere found every collider of the field.
    EXPECT_EQ(kept.size(), static_cast<size_t>(f.t.engine().system<PhysicsWorld>().stats().colliders));
}

TEST(KeptListQueries, RayAnswersAsTheReturnedList) {
    Field f;
    struct Case {
        Vector3 origin, direction;
        float length;
        uint32_t mask;
        QueryTriggerInteraction triggers;
    } cases[] = {
        {{0, 10, 0}, Vector3::down(), Physics::Infinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal},
        {{0, 10, 0}, Vector3::down(), Physics::Infinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
        {{-3, 10, 0}, Vector3::down(), 20.f, LayerMask::GetMask("Ground"), QueryTriggerInteraction::UseGlobal},
        {{-8, 0.5f, 0}, Vector3::right(), Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{-8, 0.5f, 0}, Vector3::right(), 9.f, Physics::AllLayers, QueryTriggerInteraction::Collide},
        {{0, 1, 0}, Vector3::down(), Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},  // from inside
        {{30, 10, 0}, Vector3::down(), Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},  // a miss
        {{0, 10, 0}, Vector3::zero(), Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},   // no ray
    };
    std::vector<RaycastHit> kept(4);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const std::vector<RaycastHit> want = Physics::RaycastAll(c.origin, c.direction, c.length, c.mask, c.triggers);
            const size_t n = Physics::RaycastAll(c.origin, c.direction, kept, c.length, c.mask, c.triggers);
            ExpectSameHits(want, kept, "ray " + std::to_string(i));
            EXPECT_EQ(n, want.size());
        }
    // The sideways ray crosses the balls and the crate, nearest first.
    ASSERT_GE(Physics::RaycastAll({-8, 0.5f, 0}, Vector3::right(), kept, Physics::Infinity, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide),
              3u);
    EXPECT_EQ(kept.front().collider->gameObject(), f.crate);
}
