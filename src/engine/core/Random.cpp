/*
 * Gives game code random numbers drawn from the running engine's generator. A seed is spread into
 * four state words, NextU64 steps them, and the Random functions turn its output into ranges and
 * points. Each draw moves the shared state, so adding or reordering calls changes what later ones
 * get.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void RandomGenerator::Seed(uint64_t seed) {
    // SplitMix advances seed between words, so the four differ and the state cannot be all zero,
    // from which NextU64 would return zero forever.
    for (auto& s : s_) s = SplitMix(seed);
}

static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t RandomGenerator::NextU64() {
    // xoshiro256**
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

RandomGenerator& Random::generator() { return Engine::Current().random(); }

int Random::Range(int lo, int hi) {
    // Also keeps the remainder below from dividing by zero. Range(3, 7) has span 4, so a raw 10
    // gives 3 + 2 = 5.
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return lo + static_cast<int>(generator().NextU64() % span);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

float Random::value() {
    // Inclusive of 1, as the design's random value is.
    return static_cast<float>(generator().NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

}  // namespace engine
