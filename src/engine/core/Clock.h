#pragma once
// The wall clock game code may read (for "now" as a date-time). The engine owns one; tests and
// deterministic runs replace it. Seconds since the Unix epoch, as a double.
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    // Called by the engine once per frame with the unscaled frame time.
    virtual void Advance(double /*unscaledSeconds*/) {}
};

// Reads the system clock.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

// Starts at a given moment and advances only with the engine's frames: runs repeat exactly, and a
// headless run that plays faster than real time still sees consistent durations.
//
// The time is kept as the start plus a whole count of ticks. A tick is 1/9e9 s: a nanosecond
// divides into whole ticks, and so do the common frame lengths (1/30, 1/50, 1/60, 1/120, 1/144,
// 1/240 s), so N frames of length d are exactly N x d after the start, however many frames pass
// (an int64 count lasts 32 years). Adding each frame to an absolute time near 1.8e9 s instead
// would round every frame to a quarter of a microsecond and lose whole seconds over a long run.
// Durations between two readings (Now() - earlier Now()) are then exact for whole seconds: both
// readings share the start's rounding.
class SteppedClock final : public Clock {
public:
    static constexpr int64_t kTicksPerSecond = 9'000'000'000;

    explicit SteppedClock(double start = 1.7e9) : start_(start) {}
    double Now() const override;
    void Advance(double s) override;
    // Starts the clock again at t.
    void Set(double t) {
        start_ = t;
        ticks_ = 0;
    }
    // Time since the start, in ticks and in seconds.
    int64_t elapsedTicks() const { return ticks_; }
    double elapsed() const;

private:
    double start_;
    int64_t ticks_ = 0;
};

double SystemNow();

}  // namespace engine
