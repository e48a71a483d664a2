/*
 * Checks the two helpers that keep counts within the record's bounds, Add for sums of two ints and
 * WholeCount for floats turned into ints.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "game/save/RecordLimits.h"

using namespace record_limits;

TEST(RecordLimits, SumsSaturateAtTheBoundsTheReaderUses) {
    struct Case {
        int a, b, lo, hi, expected;
    };
    // INT_MAX + INT_MAX does not fit an int, so the sum must not wrap before it is bounded. 10 -
    // 25 gives -15 and becomes 0, while -1 - 1 gives -2 and stops at the boss bound of -1.
    for (Case c : {Case{INT_MAX, INT_MAX, 0, kMaxCount, kMaxCount}, Case{INT_MIN, INT_MIN, 0, kMaxCount, 0},
                   Case{kMaxCount, 1, 0, kMaxCount, kMaxCount}, Case{10, -25, 0, kMaxCount, 0},
                   Case{-1, 1, kMinBoss, kMaxCount, 0}, Case{-1, -1, kMinBoss, kMaxCount, -1},
                   Case{kMaxCount, 1, kMinLevel, kMaxCount, kMaxCount}, Case{7, 5, 0, kMaxCount, 12}}) {
        EXPECT_EQ(Add(c.a, c.b, c.lo, c.hi), c.expected) << c.a << " + " << c.b;
    }
}

TEST(RecordLimits, FloatCountsBecomeWholeCountsWithoutAnUndefinedConversion) {
    struct Case {
        float v;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // NaN becomes 0.
    for (Case c : {Case{2147483647.f, kMaxCount}, Case{3e9f, kMaxCount}, Case{inf, kMaxCount}, Case{-inf, 0},
                   Case{std::nanf(""), 0}, Case{-1.f, 0}, Case{-0.5f, 0}, Case{2.7f, 2}, Case{0.f, 0},
                   Case{static_cast<float>(kMaxCount), kMaxCount}}) {
        EXPECT_EQ(WholeCount(c.v), c.expected) << c.v;
    }
}
