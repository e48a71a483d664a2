#pragma once
// The running application as the game sees it: the frame rate it asks for, quitting, and opening
// web page addresses in the system browser.
//
// Only addresses that come from the platform settings are ever opened: those listed in
// app.allowed_urls (separated by commas or spaces) and the values of settings registered with
// AllowURLFromSetting. Any other address is refused with a log line, so nothing the game reads
// from outside can make it open a page. The headless build only logs and records the addresses;
// a front-end installs an opener that hands them to the browser.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Application {
public:
    static constexpr const char* kAllowedUrlsSetting = "app.allowed_urls";

    // -1: the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // True when the address was allowed and handed on.
    static bool OpenURL(const std::string& url);
    // Allows the address held by a setting (nothing when the setting is empty or missing).
    static void AllowURLFromSetting(const std::string& key);
    static bool IsURLAllowed(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    static void SetURLOpener(std::function<void(const std::string&)> opener);

    // Asks the application to end: raises quitting once; the front-end ends the run after it.
    static void Quit();
    static bool isQuitting();
    static Event<>& quitting();

    // The front-end pauses the whole application (it stops stepping the engine) or resumes it:
    // raises pausing with the new state on each change.
    static void SetPaused(bool paused);
    static bool isPaused();
    static Event<bool>& pausing();
};

}  // namespace engine
