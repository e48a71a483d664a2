#include <gtest/gtest.h>

#include <cmath>

#include "game/util/EasingsHelper.h"

TEST(EasingsHelper, DispatchAndEdgeValues) {
    struct Case {
        float x;
        EaseType ease;
        float expected;
    };
    const float elasticAtOne = 1.f + std::pow(2.f, -10.f) * std::sin(9.25f * 2.0943952f);
    for (Case c : {Case{0.5f, EaseType::easeOutCubic, 0.875f}, Case{0.5f, EaseType::easeNone, 0.5f},
                   Case{0.5f, static_cast<EaseType>(7), 0.5f}, Case{0.5f, static_cast<EaseType>(-1), 0.5f},
                   Case{0.5f, EaseType::easeInOutSine, 0.5f}, Case{0.f, EaseType::easeInOutSine, 0.f},
                   Case{1.f, EaseType::easeInOutSine, 1.f}, Case{0.5f, EaseType::easeOutQuint, 0.96875f},
                   Case{0.f, EaseType::easeOutBounce, 0.f}, Case{1.f, EaseType::easeOutBounce, 1.f},
                   Case{0.f, EaseType::easeOutElastic, 0.f}, Case{1.f, EaseType::easeOutElastic, elasticAtOne}}) {
        EXPECT_NEAR(EasingsHelper::EaseValue(c.x, c.ease), c.expected, 1e-6f)
            << "x=" << c.x << " ease=" << static_cast<int>(c.ease);
    }
    // Elastic overshoots 1 slightly at x = 1, with no special case there.
    EXPECT_GT(EasingsHelper::easeOutElastic(1.f), 1.f);
}

TEST(EasingsHelper, BounceSegmentsMeetTheirBreakpoints) {
    // Each parabola is centred in its segment and the curve is continuous from the left.
    struct Case {
        float x;
        float expected;
    };
    for (Case c : {Case{0.2f, 7.5625f * 0.04f}, Case{0.54545456f, 0.75f}, Case{0.8181818f, 0.9375f},
                   Case{0.95454544f, 0.984375f}, Case{0.36363637f, 1.f}, Case{0.72727275f, 1.f},
                   Case{0.9090909f, 1.f}}) {
        EXPECT_NEAR(EasingsHelper::easeOutBounce(c.x), c.expected, 2e-6f) << c.x;
    }
    // The third threshold is compared in double: the float just below 2.5/2.75 stays in segment 3.
    const float below = std::nextafter(0.90909094f, 0.f);
    EXPECT_LT(static_cast<double>(below), 0.9090909090909091);
    EXPECT_NEAR(EasingsHelper::easeOutBounce(below), 7.5625f * (below - 0.8181818f) * (below - 0.8181818f) + 0.9375f, 1e-6f);
}
