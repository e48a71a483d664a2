#pragma once
// The app-events service of the platform: application activations and named app events with an
// optional value to sum. Initialisation completes asynchronously, on the next frame, and then
// calls the completion callback on the main thread. Events are buffered and flushed like the
// analytics service's, every kDefaultFlushInterval seconds and at shutdown.
#include <functional>
#include <optional>

#include "engine/platform/EventService.h"

namespace engine {

class AppEventsService final : public EventService {
public:
    static constexpr double kDefaultFlushInterval = 15.0;
    // Name under which an activation is recorded.
    static constexpr const char* kActivateAppEvent = "activate_app";

    // A few events a level: a short sent list is plenty.
    static constexpr size_t kKept = 64;
    explicit AppEventsService(Engine& engine) : EventService(engine, kDefaultFlushInterval, kKept) {}

    bool IsInitialized() const { return initialized_; }
    // Starts initialisation; the callback runs once it has completed (a call while it is already
    // initialised calls back on the next frame as well).
    void Init(std::function<void()> onInitialized = {});
    int initCalls() const { return initCalls_; }

    void ActivateApp() { Record(kActivateAppEvent, std::nullopt, {}); }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const EventParameters& parameters = {});

    void PostLateUpdate() override;

private:
    bool initializing_ = false;
    uint64_t initFrame_ = 0;
    bool initialized_ = false;
    int initCalls_ = 0;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
