#pragma once
// What the device says about itself. The values come from the platform settings, so a
// deployment (or a test) can pose as any device:
//   device.sdk_level      the Android SDK level (33 when not set)
// A value that is set but is not a whole number stands for a bridge that cannot answer.
#include <optional>

namespace engine {

class Device {
public:
    static constexpr const char* kSdkLevelSetting = "device.sdk_level";
    static constexpr int kDefaultSdkLevel = 33;

    // The SDK level, or nothing (and an error line) when the platform cannot tell.
    static std::optional<int> SdkLevel();
};

}  // namespace engine
