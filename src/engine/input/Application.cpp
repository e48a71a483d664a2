/*
 * Keeps the frame rate, the address rules and the quit and pause flags in one state object that
 * belongs to the current engine, reached through State(). An address has to pass IsURLAllowed
 * before OpenURL records it and gives it to the opener. Quit and SetPaused change their flag first
 * and then raise their event.
 */
#include "engine/input/Application.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/detail/SettingValue.h"

namespace engine {

namespace {
struct ApplicationState final : EngineSystem {
    explicit ApplicationState(Engine&) {}
    int targetFrameRate = -1;
    std::vector<std::string> allowedKeys;
    std::vector<std::string> opened;
    std::function<void(const std::string&)> opener;
    bool quitting = false;
    Event<> quit;
    bool paused = false;
    Event<bool> pause;
};
ApplicationState& State() { return Engine::Current().system<ApplicationState>(); }
}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }
// Zero and negative rates are all stored as -1: 60 stays 60, 0 becomes -1.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : -1; }

void Application::AllowURLFromSetting(const std::string& key) {
    auto& keys = State().allowedKeys;
    // The key is kept, not its value, and a repeated key is added once.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

bool Application::IsURLAllowed(const std::string& url) {
    if (url.empty()) return false;
    // Settings are read at the moment of asking, so a changed setting takes effect at once.
    const auto listed = SettingValue::List(kAllowedUrlsSetting);
    if (std::find(listed.begin(), listed.end(), url) != listed.end()) return true;
    for (const std::string& key : State().allowedKeys)
        if (SettingValue::Text(key).value_or("") == url) return true;
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsURLAllowed(url)) {
        Log::Warning("Application.OpenURL refused an address that is not in the settings: " + url);
        return false;
    }
    ApplicationState& s = State();
    Log::Info("Application.OpenURL " + url);
    // Recorded before the opener runs, and also when none is installed; the result is true either
    // way.
    s.opened.push_back(url);
    if (s.opener) s.opener(url);
    return true;
}

const std::vector<std::string>& Application::openedURLs() { return State().opened; }
void Application::SetURLOpener(std::function<void(const std::string&)> opener) { State().opener = std::move(opener); }

void Application::Quit() {
    ApplicationState& s = State();
    if (s.quitting) return;
    // Set before the event, so a handler that calls Quit again returns at the check above instead
    // of raising it a second time.
    s.quitting = true;
    s.quit.Raise();
}

bool Application::isQuitting() { return State().quitting; }

void Application::SetPaused(bool paused) {
    ApplicationState& s = State();
    if (s.paused == paused) return;
    s.paused = paused;
    s.pause.Raise(paused);
}

bool Application::isPaused() { return State().paused; }
Event<bool>& Application::pausing() { return State().pause; }
Event<>& Application::quitting() { return State().quit; }

}  // namespace engine
