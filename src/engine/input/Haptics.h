#pragma once
// The haptic feedback service: three patterns and a global on switch. Requests are recorded
// with whether they were given, so tests and tools can check what the game asked for (the
// latest ones: when the record is full its older half is dropped; the counts cover every
// request since the engine started or the record was cleared); a front-end
// may install an actuator that makes the device vibrate. The record belongs to the running
// engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class HapticPattern { Light, Heavy, Warning };

class Haptics {
public:
    struct Request {
        HapticPattern pattern;
        bool played;     // false when the service was switched off
        uint64_t frame;
    };

    static void Light() { Play(HapticPattern::Light); }
    static void Heavy() { Play(HapticPattern::Heavy); }
    static void Warning() { Play(HapticPattern::Warning); }
    // Gives the pattern while the service is on; returns whether it was given.
    static bool Play(HapticPattern pattern);

    // On by default.
    static bool enabled();
    static void SetEnabled(bool on);

    static constexpr size_t kRecordRoom = 512;
    static const std::vector<Request>& requests();
    static int PlayedCount(HapticPattern pattern);
    static int PlayedCount();
    static void ClearRecord();
    static void SetActuator(std::function<void(HapticPattern)> actuator);
};

}  // namespace engine
