/*
 * Reads the SDK level from the platform settings: a malformed value logs an error and gives
 * nothing, a missing one gives the default.
 */
#include "engine/input/Device.h"

#include "engine/core/Log.h"
#include "engine/input/detail/SettingValue.h"

namespace engine {

std::optional<int> Device::SdkLevel() {
    bool malformed = false;
    const auto level = SettingValue::Int(kSdkLevelSetting, &malformed);
    if (malformed) {
        Log::Error("Device: the SDK level could not be read from the platform");
        return std::nullopt;
    }
    return level.value_or(kDefaultSdkLevel);
}

}  // namespace engine
