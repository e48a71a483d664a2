#pragma once
// The ranges the game can use for the saved record's numbers. The reader moves every value it
// reads into these ranges (a damaged or crafted record must not hang or overflow the game), and
// the game's own sums on those values saturate at the same bounds, so play never writes a value
// that the next start would have to move.
#include <algorithm>
#include <cstdint>

namespace record_limits {

// Counts (parts, coins, kills, waves, potions, paid coins): far above any real game, and low
// enough that a sum of a few of them never leaves an int.
inline constexpr int kMaxCount = 100'000'000;
// The level number starts at 1.
inline constexpr int kMinLevel = 1;
// The last tutorial step the game knows.
inline constexpr int kMaxTutorialStep = 14;
// The boss counter is set to -1 by the charging enemy.
inline constexpr int kMinBoss = -1;
// Waves per stage: the stage track shows one icon per wave.
inline constexpr int kMinStageWaves = 1;
inline constexpr int kMaxStageWaves = 10;
// Brewing seconds already spent on a potion.
inline constexpr float kMaxFill = 1'000'000.f;

constexpr int Clamp(std::int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}
// a + b, kept within [lo, hi] (counts by default).
constexpr int Add(int a, int b, int lo = 0, int hi = kMaxCount) {
    return Clamp(static_cast<std::int64_t>(a) + b, lo, hi);
}
// A whole number of a float count (a reception point's store), within [0, kMaxCount]; NaN is 0.
constexpr int WholeCount(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= static_cast<float>(kMaxCount)) return kMaxCount;
    return static_cast<int>(v);
}

}  // namespace record_limits
