/*
 * Finishes initialisation in PostLateUpdate on a frame after the one Init ran in, then passes on
 * to the base class, whose timed flush sends the events recorded here.
 */
#include "engine/platform/AppEventsService.h"

namespace engine {

void AppEventsService::Init(std::function<void()> onInitialized) {
    ++initCalls_;
    if (onInitialized) callbacks_.push_back(std::move(onInitialized));
    initializing_ = true;
    initFrame_ = engine().frameCount();
}

void AppEventsService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const EventParameters& parameters) {
    std::optional<double> v;
    if (valueToSum) v = static_cast<double>(*valueToSum);
    Record(name, v, parameters);
}

void AppEventsService::PostLateUpdate() {
    if (initializing_ && engine().frameCount() > initFrame_) {
        initializing_ = false;
        initialized_ = true;
        std::vector<std::function<void()>> cbs;
        cbs.swap(callbacks_);
        // The member list is already empty, so a callback may call Init again: its new callback
        // waits for a later frame.
        for (auto& cb : cbs) cb();
    }
    EventService::PostLateUpdate();
}

}  // namespace engine
