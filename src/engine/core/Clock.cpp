#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
double SystemClock::Now() const { return SystemNow(); }

void SteppedClock::Advance(double s) {
    // A frame is never negative; one that does not fit the count (hours long) is cut, not wrapped.
    if (!(s > 0.0)) return;
    constexpr double kMostSeconds = 1e6;
    ticks_ += std::llround(std::fmin(s, kMostSeconds) * static_cast<double>(kTicksPerSecond));
}

double SteppedClock::elapsed() const {
    // Whole seconds and the rest apart, so the seconds stay exact past 2^53 ticks.
    const int64_t whole = ticks_ / kTicksPerSecond;
    const int64_t rest = ticks_ % kTicksPerSecond;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(kTicksPerSecond);
}

double SteppedClock::Now() const {
    const int64_t whole = ticks_ / kTicksPerSecond;
    const int64_t rest = ticks_ % kTicksPerSecond;
    // The start plus whole seconds is exact near the epoch times in use; the fraction rounds once.
    return (start_ + static_cast<double>(whole)) + static_cast<double>(rest) / static_cast<double>(kTicksPerSecond);
}
}  // namespace engine
