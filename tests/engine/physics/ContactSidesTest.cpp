// Solid contacts name the right colliders while bodies come and go on the same spot (their
// manifolds reuse one another's memory), for bodies of one collider and of several alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;
using testing_support::TestEngine;
using Lines = std::vector<std::string>;

TEST(ContactSides, BodiesMadeAfterOthersWentHearTheirOwnImpacts) {
    TestEngine t;
    Lines log;
    GameObject* ground = MakeBox(t, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    Listen(ground, log);
    for (int round = 0; round < 6; ++round) {
        const std::string n = std::to_string(round);
        // A ball of one collider, and a cart of two (a box and a wheel on a child object), each
        // dropped where the last ones rested.
        GameObject* ball = MakeBall(t, "Ball" + n, {0, 1.f, 0});
        ball->AddComponent<Rigidbody>();
        Listen(ball, log);
        GameObject* cart = t.Create("Cart" + n);
        cart->transform()->SetPosition({5, 1.f, 0});
        cart->AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
        GameObject* wheel = MakeBall(t, "Wheel" + n, {7, 1.5f, 0});
        wheel->transform()->SetParent(cart->transform());
        cart->AddComponent<Rigidbody>();
        t.Seconds(1.5);
        Lines got = Take(log);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (Lines{"Ball" + n + " hit Ground", "Ground hit Ball" + n, "Ground hit Cart" + n,
                              "Ground hit Wheel" + n}))
            << "round " << n;
        // Once, however long they rest.
        t.Seconds(0.5);
        EXPECT_EQ(Take(log), Lines{}) << "round " << n;
        Destroy(ball);
        Destroy(cart);
        t.Frame(2);
        EXPECT_EQ(Take(log), Lines{});
    }
}

TEST(ContactSides, ABodyThatTurnsKinematicAndBackHitsAgain) {
    TestEngine t;
    Lines log;
    GameObject* ground = MakeBox(t, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    Listen(ground, log);
    GameObject* ball = MakeBall(t, "Ball", {0, 0.6f, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    t.Seconds(1.0);
    EXPECT_EQ(Take(log), Lines{"Ground hit Ball"});
    // Kinematic on static ground: no contact reported, so turning dynamic again is a new impact.
    rb->isKinematic = true;
    t.Seconds(0.5);
    EXPECT_EQ(Take(log), Lines{});
    rb->isKinematic = false;
    t.Seconds(1.0);
    EXPECT_EQ(Take(log), Lines{"Ground hit Ball"});
}
