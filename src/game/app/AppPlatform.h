#pragma once
// The device services the application shell uses, in one place: the SDK level, the quality
// preset, the target frame rate, the haptic warning pattern, opening a web page and the debug
// GUI label.
#include <optional>
#include <string>

class AppPlatform {
public:
    // The Android SDK level, or nothing when the device bridge cannot answer.
    static std::optional<int> SdkLevel();
    static int QualityLevel();
    static void SetQualityLevel(int level);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void HapticWarning();
    // Opens the page held by a platform setting (only addresses from settings are ever opened).
    static void OpenURLFromSetting(const std::string& settingKey);
    // A button-styled label of the immediate-mode debug GUI, for this frame.
    static void DrawDebugLabel(const std::string& text, float x, float y, float width, float height, int fontSize);
};
