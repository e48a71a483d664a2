#pragma once
// Seeded random numbers. Every engine has its own generator so runs with the same seed repeat;
// the mapping from raw bits to ranges is our own, so results do not depend on the standard library.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [0, 1).
    double NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

private:
    uint64_t s_[4];
};

// Static access to the running engine's generator, with the ranges game code uses.
class Random {
public:
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static RandomGenerator& generator();
};

}  // namespace engine
