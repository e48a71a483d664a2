#pragma once
// Easing functions over 0..1 (inputs outside are not clamped). The arithmetic mirrors the game's
// single-precision constants, with the transcendental functions evaluated in double and rounded
// to float, so the curves give the same values the design's tables were tuned with.
#include "game/util/EaseType.h"

class EasingsHelper {
public:
    // easeNone and values outside the enumeration return x unchanged.
    static float EaseValue(float x, EaseType ease);
    static float easeInOutSine(float x);
    static float easeOutCubic(float x);
    static float easeOutQuint(float x);
    static float easeOutElastic(float x);
    static float easeOutBounce(float x);
};
