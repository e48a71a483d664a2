/*
 * Evaluates easing curves at a progress x, with EaseValue choosing the function for an enumeration
 * value. The functions share no state and can be called in any order.
 */
#include "game/util/EasingsHelper.h"

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kElasticC4 = 2.0943952f;  // 2 pi / 3
constexpr float kBounceN = 7.5625f;

float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Pow(float x, float p) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(p))); }
}  // namespace

float EasingsHelper::EaseValue(float x, EaseType ease) {
    switch (ease) {
        case EaseType::easeInOutSine: return easeInOutSine(x);
        case EaseType::easeOutCubic: return easeOutCubic(x);
        case EaseType::easeOutQuint: return easeOutQuint(x);
        case EaseType::easeOutBounce: return easeOutBounce(x);
        case EaseType::easeOutElastic: return easeOutElastic(x);
        case EaseType::easeNone: break;
    }
    return x;
}

float EasingsHelper::easeInOutSine(float x) { return (Cos(kPi * x) - 1.f) * -0.5f; }

float EasingsHelper::easeOutCubic(float x) { return 1.f - Pow(1.f - x, 3.f); }

float EasingsHelper::easeOutQuint(float x) { return 1.f - Pow(1.f - x, 5.f); }

float EasingsHelper::easeOutElastic(float x) {
    // At x = 0 the sine is -1 and the result 0. At x = 1 the fading swing still adds about 0.0005,
    // so a caller that needs exactly 1 at the end must set it itself.
    return Pow(2.f, -10.f * x) * Sin((x * 10.f - 0.75f) * kElasticC4) + 1.f;
}

float EasingsHelper::easeOutBounce(float x) {
    // Four parabolas of equal steepness, with their lowest points at 0, 0.75, 0.9375 and 0.984375.
    // They meet at 4/11, 8/11 and 10/11, where both neighbours reach 1, so the curve has no jumps.
    if (x < 0.36363637f) return kBounceN * x * x;
    if (x < 0.72727275f) {
        const float d = x - 0.54545456f;
        return kBounceN * d * d + 0.75f;
    }
    // This threshold is compared in double precision.
    if (static_cast<double>(x) < 0.9090909090909091) {
        const float d = x - 0.8181818f;
        return kBounceN * d * d + 0.9375f;
    }
    const float d = x - 0.95454544f;
    return kBounceN * d * d + 0.984375f;
}
