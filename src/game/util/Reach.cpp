#include "game/util/Reach.h"

#include <cmath>
#include <limits>

float Reach::LargestSquareWithin(float limit) {
    if (std::isnan(limit)) return limit;
    if (limit < 0.f) return -1.f;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (limit == kInf) return kInf;
    // Start from the rounded square and step to the last float whose root is still within.
    float x = limit * limit;
    while (x > 0.f && std::sqrt(x) > limit) x = std::nextafter(x, 0.f);
    while (x < kInf && std::sqrt(std::nextafter(x, kInf)) <= limit) x = std::nextafter(x, kInf);
    return x;
}
