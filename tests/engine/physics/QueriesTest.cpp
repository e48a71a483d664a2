#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;

namespace {

// Ground (a slab on "Ground" whose top is y = 0), a crate on "Default" standing on it, and a
// trigger volume above the crate.
struct Yard {
    TestEngine t;
    int ground = GroundLayer();
    GameObject* floor = MakeBox(t, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = MakeBox(t, "Crate", {0, 1, 0}, {2, 2, 2});
    GameObject* cloud = MakeBox(t, "Cloud", {0, 4, 0}, {2, 1, 2}, true);
    Yard() { floor->layer = ground; }
};

}  // namespace

TEST(Raycast, ARayLimitedToGroundPassesThroughADefaultBox) {
    Yard y;
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::down(), 20.f, LayerMask::GetMask("Ground"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, y.floor->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit->distance, 10.f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    EXPECT_EQ(hit->transform, y.floor->transform());
    EXPECT_EQ(hit->rigidbody, nullptr);

    // Without the mask the trigger volume comes first, then the crate.
    auto any = Physics::Raycast({0, 10, 0}, Vector3::down());
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider->gameObject(), y.cloud);
    EXPECT_NEAR(any->point.y, 4.5f, 1e-4f);
    auto solid = Physics::Raycast({0, 10, 0}, Vector3::down(), Physics::Infinity, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->collider->gameObject(), y.crate);
    EXPECT_NEAR(solid->point.y, 2.f, 1e-4f);
}

TEST(Raycast, TriggersFollowTheQuerySetting) {
    Yard y;
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::Raycast({0, 10, 0}, Vector3::down())->collider->gameObject(), y.crate);
    auto forced = Physics::Raycast({0, 10, 0}, Vector3::down(), Physics::Infinity, Physics::DefaultRaycastLayers,
                                   QueryTriggerInteraction::Collide);
    EXPECT_EQ(forced->collider->gameObject(), y.cloud);
}

TEST(Raycast, RangeStartInsideAndMisses) {
    Yard y;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 5.f));         // stops short of the cloud
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::up()));                // nothing above
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::zero()));              // no direction
    EXPECT_FALSE(Physics::Raycast({30, 10, 0}, Vector3::down()));             // beside the floor
    // From inside the crate the crate itself is not reported: the floor is.
    auto fromInside = Physics::Raycast({0, 1, 0}, Vector3::down());
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->collider->gameObject(), y.floor);
    // Unlimited rays reach far ground.
    MakeBox(y.t, "Deep", {0, -500, 0}, {1, 1, 1})->layer = y.ground;
    auto deep = Physics::Raycast({0, -10, 0}, Vector3::down(), Physics::Infinity, LayerMask::GetMask("Ground"));
    ASSERT_TRUE(deep);
    EXPECT_NEAR(deep->point.y, -499.5f, 1e-2f);
    // A miss after hits reports nothing of the rays before it.
    EXPECT_FALSE(Physics::Raycast({30, 10, 0}, Vector3::down()));
    EXPECT_TRUE(Physics::RaycastAll({30, 10, 0}, Vector3::down()).empty());
}

TEST(Raycast, AllHitsComeNearestFirst) {
    Yard y;
    auto hits = Physics::RaycastAll({0, 10, 0}, Vector3::down());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), y.cloud);
    EXPECT_EQ(hits[1].collider->gameObject(), y.crate);
    EXPECT_EQ(hits[2].collider->gameObject(), y.floor);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
}

TEST(Raycast, SeesObjectsMovedThisFrameAndBodiesChildren) {
    Yard y;
    y.crate->transform()->SetPosition({5, 1, 0});  // no step in between
    EXPECT_EQ(Physics::Raycast({5, 10, 0}, Vector3::down(), 20.f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore)
                  ->collider->gameObject(),
              y.crate);

    // A body made of two colliders on two layers: the ground mask finds only the ground part.
    GameObject* cart = y.t.Create("Cart");
    cart->transform()->SetPosition({-5, 3, 0});
    auto* rb = Float(cart, true);
    cart->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
    GameObject* wheel = MakeBox(y.t, "Wheel", {-5, 2, 0}, {1, 1, 1}, false, cart->transform());
    wheel->transform()->SetPosition({-5, 2, 0});
    wheel->layer = y.ground;
    auto top = Physics::Raycast({-5, 10, 0}, Vector3::down());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->collider->gameObject(), cart);
    EXPECT_EQ(top->rigidbody, rb);
    auto groundPart = Physics::Raycast({-5, 10, 0}, Vector3::down(), 20.f, LayerMask::GetMask("Ground"));
    ASSERT_TRUE(groundPart);
    EXPECT_EQ(groundPart->collider->gameObject(), wheel);
    EXPECT_NEAR(groundPart->point.y, 2.5f, 1e-4f);
    EXPECT_EQ(groundPart->rigidbody, rb);
    EXPECT_EQ(groundPart->transform, cart->transform());
}

TEST(OverlapSphere, FindsTouchingCollidersOnTheMaskInCreationOrder) {
    Yard y;
    GameObject* near = MakeBall(y.t, "Near", {3, 1, 0}, 0.5f);        // 1.5 from the centre below
    GameObject* miss = MakeBall(y.t, "Miss", {1.5f, 1, 2.52f}, 0.5f);  // 0.02 beyond reach
    auto objectsOf = [](const std::vector<Collider*>& found) {
        std::vector<GameObject*> out;
        for (Collider* c : found) out.push_back(c->gameObject());
        return out;
    };
    auto found = Physics::OverlapSphere({1.5f, 1, 0}, 2.0f);
    EXPECT_EQ(objectsOf(found), (std::vector<GameObject*>{y.floor, y.crate, near}));
    EXPECT_EQ(std::count(found.begin(), found.end(), miss->GetComponent<Collider>()), 0);
    EXPECT_EQ(objectsOf(Physics::OverlapSphere({1.5f, 1, 0}, 2.0f, LayerMask::GetMask("Default"))),
              (std::vector<GameObject*>{y.crate, near}));

    EXPECT_EQ(objectsOf(Physics::OverlapSphere({0, 3.4f, 0}, 0.5f)), (std::vector<GameObject*>{y.cloud}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 3.4f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    // A sphere wholly inside a collider finds it too.
    EXPECT_EQ(objectsOf(Physics::OverlapSphere({0, 1, 0}, 0.1f)), (std::vector<GameObject*>{y.crate}));
}
