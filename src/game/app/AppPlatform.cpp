/*
 * Hands the shell's device requests to the engine as static calls that keep no state of their own.
 * OpenURLFromSetting is the one with steps: it looks the address up by its setting key, permits
 * that key and then opens the address.
 */
#include "game/app/AppPlatform.h"

#include "engine/input/Devices.h"
#include "engine/platform/Settings.h"

std::optional<int> AppPlatform::SdkLevel() { return engine::Device::SdkLevel(); }
int AppPlatform::QualityLevel() { return engine::QualitySettings::GetQualityLevel(); }
void AppPlatform::SetQualityLevel(int level) { engine::QualitySettings::SetQualityLevel(level); }
int AppPlatform::TargetFrameRate() { return engine::Application::targetFrameRate(); }
void AppPlatform::SetTargetFrameRate(int fps) { engine::Application::SetTargetFrameRate(fps); }
void AppPlatform::HapticWarning() { engine::Haptics::Warning(); }

void AppPlatform::OpenURLFromSetting(const std::string& settingKey) {
    const std::string url = engine::Engine::Current().system<engine::Settings>().GetOr(settingKey, "");
    if (url.empty()) {
        engine::Log::Warning("No web address is set for " + settingKey);
        return;
    }
    // The permission names the setting key and has to come first, since OpenURL receives only the
    // address.
    engine::Application::AllowURLFromSetting(settingKey);
    engine::Application::OpenURL(url);
}

void AppPlatform::DrawDebugLabel(const std::string& text, float x, float y, float width, float height, int fontSize) {
    engine::DebugGUI::Label(engine::Rect(x, y, width, height), text, fontSize, true);
}
