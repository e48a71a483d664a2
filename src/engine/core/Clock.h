#pragma once
// The wall clock game code may read (for "now" as a date-time). The engine owns one; tests and
// deterministic runs replace it. Seconds since the Unix epoch, as a double.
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
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double start = 1.7e9) : now_(start) {}
    double Now() const override { return now_; }
    void Advance(double s) override { now_ += s; }
    void Set(double t) { now_ = t; }

private:
    double now_;
};

double SystemNow();

}  // namespace engine
