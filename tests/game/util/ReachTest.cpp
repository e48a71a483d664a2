// The distance check without a square root answers exactly as comparing Vector3::Distance with
// the limit, for limits and distances at and around every rounding edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "game/util/Reach.h"

using engine::Vector3;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every limit a design value may hold, the odd ones included.
const float kLimits[] = {0.f, -0.f, -1.f, 1e-30f, 1e-3f, 0.3f, 1.f, 1.5f, 2.5f, 7.f, 10.f, 12.34567f, 20.f, 1e6f, 3e19f, 3e38f,
                         kInf, kNaN};

// Points a given vector apart, the first well away from the origin so the difference rounds.
void ExpectSame(Reach& reach, Vector3 a, Vector3 b, float limit) {
    const float d = Vector3::Distance(a, b);
    EXPECT_EQ(reach.Within(a, b, limit), d <= limit) << "a=" << a.x << "," << a.y << "," << a.z << " limit " << limit;
    EXPECT_EQ(reach.Beyond(a, b, limit), d > limit) << "a=" << a.x << "," << a.y << "," << a.z << " limit " << limit;
}
}  // namespace

TEST(Reach, TheLargestSquareIsTheEdgeOfTheRoundedRoot) {
    for (float limit : kLimits) {
        const float sq = Reach::LargestSquareWithin(limit);
        if (std::isnan(limit)) {
            EXPECT_TRUE(std::isnan(sq));
            continue;
        }
        if (limit < 0.f) {
            EXPECT_LT(sq, 0.f);
            continue;
        }
        EXPECT_LE(std::sqrt(sq), limit) << limit;
        if (sq < kInf) {
            EXPECT_GT(std::sqrt(std::nextafter(sq, kInf)), limit) << limit;
        }
    }
}

TEST(Reach, AnswersAsTheDistanceDoesAroundEveryEdge) {
    Reach reach;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    for (float limit : kLimits) {
        // Squares right at the edge of the limit and a few floats either side, along each axis.
        const float sq = Reach::LargestSquareWithin(limit);
        if (sq > 0.f && sq < kInf) {
            float x = sq;
            for (int i = 0; i < 8; ++i) x = std::nextafter(x, 0.f);
            for (int i = 0; i < 16; ++i, x = std::nextafter(x, kInf)) {
                const float r = std::sqrt(x);
                ExpectSame(reach, Vector3(r, 0.f, 0.f), Vector3{}, limit);
                ExpectSame(reach, Vector3{}, Vector3(0.f, 0.f, -r), limit);
            }
        }
        // Points apart by about the limit in any direction, from places that make the differences round.
        for (int i = 0; i < 2000; ++i) {
            const Vector3 a(unit(rng) * 50.f, unit(rng) * 5.f, unit(rng) * 50.f);
            Vector3 dir(unit(rng), unit(rng), unit(rng));
            dir = dir.normalized();
            const float scale = std::isfinite(limit) ? limit * (1.f + unit(rng) * 1e-6f) : 10.f;
            ExpectSame(reach, a, a + dir * scale, limit);
        }
        // The same point, points infinitely far and points that are not numbers.
        ExpectSame(reach, Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.f), limit);
        ExpectSame(reach, Vector3(kInf, 0.f, 0.f), Vector3{}, limit);
        ExpectSame(reach, Vector3(kNaN, 0.f, 0.f), Vector3{}, limit);
    }
}

TEST(Reach, ALimitChangedBetweenChecksIsTakenUp) {
    Reach reach;
    const Vector3 a{}, b(0.f, 0.f, 5.f);
    EXPECT_FALSE(reach.Within(a, b, 4.f));
    EXPECT_TRUE(reach.Within(a, b, 5.f));
    EXPECT_TRUE(reach.Beyond(a, b, 4.999f));
    EXPECT_FALSE(reach.Beyond(a, b, kNaN));
    EXPECT_FALSE(reach.Within(a, b, kNaN));
    EXPECT_TRUE(reach.Within(a, b, 6.f));
}
