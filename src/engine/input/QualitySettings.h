#pragma once
// The graphics quality presets and the one in use. The level in use starts as the platform
// setting device.quality_level (read when first asked; 3 when not set), clamped to the presets.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static constexpr const char* kQualityLevelSetting = "device.quality_level";
    static constexpr int kDefaultQualityLevel = 3;

    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra": level 0 is the lowest.
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Levels outside the presets are clamped to the nearest one.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

}  // namespace engine
