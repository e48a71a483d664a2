/*
 * Keeps the current quality level in an engine system whose start value comes from the platform
 * settings. That value and later writes pass through the same clamp, so a level read back is a
 * valid index into the names.
 */
#include "engine/input/QualitySettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/detail/SettingValue.h"

namespace engine {

namespace {
const std::vector<std::string> kNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

// Six names give the range 0 to 5, so 9 becomes 5 and -2 becomes 0.
int Clamp(int level) { return std::clamp(level, 0, static_cast<int>(kNames.size()) - 1); }

struct QualityState final : EngineSystem {
    explicit QualityState(Engine&) {
        bool malformed = false;
        const auto configured = SettingValue::Int(QualitySettings::kQualityLevelSetting, &malformed);
        if (malformed) Log::Warning("QualitySettings: the configured quality level is not a number; using the default");
        // An unset and a malformed setting both arrive as nothing and take the default.
        level = Clamp(configured.value_or(QualitySettings::kDefaultQualityLevel));
    }
    int level = QualitySettings::kDefaultQualityLevel;
};
QualityState& State() { return Engine::Current().system<QualityState>(); }
}  // namespace

const std::vector<std::string>& QualitySettings::names() { return kNames; }
int QualitySettings::GetQualityLevel() { return State().level; }
void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) { State().level = Clamp(level); }

}  // namespace engine
