// How the autoplay bot walks: straight inside a zone, lined up in front of a gap before crossing
// it, and a step aside when it stands stuck while it means to move.
#include <gtest/gtest.h>

#include <cmath>

#include "content/BotRoute.h"
#include "content/LevelLayout.h"

using engine::Vector2;
using engine::Vector3;
using L = LevelLayout;

TEST(BotRoute, WalksStraightInAZoneAndLinesUpBeforeAGap) {
    const Vector3 reception = L::kReceptionPoints[0];
    EXPECT_EQ(BotRoute::NextPoint(L::kPlayerStart, reception), reception);
    // From the side of the base toward the spider farm: first in front of the farm door...
    const Vector3 before = L::kFarmDoor - Vector3{0, 0, BotRoute::kLineUp};
    const Vector3 after = L::kFarmDoor + Vector3{0, 0, BotRoute::kLineUp};
    EXPECT_EQ(BotRoute::NextPoint({-8.f, 0, 0}, L::kSpiderFarm.Center()), before);
    // ...then, lined up, through it.
    EXPECT_EQ(BotRoute::NextPoint(before, L::kSpiderFarm.Center()), after);
    EXPECT_EQ(BotRoute::NextPoint(L::kFarmDoor + Vector3{0.2f, 0, -0.5f}, L::kSpiderFarm.Center()), after);
    // Two gaps away (base to the scorpion farm): the first gap comes first.
    EXPECT_EQ(BotRoute::NextPoint({6.f, 0, -6.f}, L::kScorpionFarm.Center()), before);
    // From the scorpion farm back to the base: through gate 0 eastward.
    const Vector3 west = L::kGates[0] - Vector3{BotRoute::kLineUp, 0, 0};
    const Vector3 east = L::kGates[0] + Vector3{BotRoute::kLineUp, 0, 0};
    EXPECT_EQ(BotRoute::NextPoint(west, L::kPlayerStart), east);
}

TEST(BotRoute, DeflectsTowardTheGoalStopsOnArrivalAndStepsAsideWhenStuck) {
    BotRoute route;
    double now = 0;
    const Vector2 d = route.Toward({0, 0, 0}, {3.f, 0, 4.f}, 0.5f, now);
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.y, 0.8f, 1e-5f);
    EXPECT_EQ(route.Toward({0, 0, 0}, {0.3f, 0, 0}, 0.5f, now), Vector2{});
    // Pushing against something: the position does not change while it means to move.
    route.Rest({0, 0, 0}, now);
    Vector2 last;
    for (int i = 0; i < 100; ++i) last = route.Toward({0, 0, 0}, {0, 0, 10.f}, 0.5f, now += 1.0 / 60.0);
    EXPECT_NEAR(std::fabs(last.x), 1.f, 1e-5f) << "a step to the side";
    EXPECT_NEAR(last.y, 0.f, 1e-5f);
    // After the step it heads for the goal again.
    for (int i = 0; i < 60; ++i) last = route.Toward({static_cast<float>(i), 0, 0}, {0, 0, 10.f}, 0.5f, now += 1.0 / 60.0);
    EXPECT_GT(last.y, 0.f);
}
