#pragma once
// The analytics service of the platform: named events with ordered parameters, buffered until the
// game asks to send the buffer now (or the periodic flush or shutdown sends it).
//
//   auto& analytics = engine.system<AnalyticsService>();
//   analytics.SetEventsFile("events.jsonl");   // optional: JSON Lines of every sent event
//   analytics.ReportEvent("level_start", {{"level", 3}});
//   analytics.SendBufferNow();
#include "engine/platform/EventService.h"

namespace engine {

class AnalyticsService final : public EventService {
public:
    static constexpr double kDefaultFlushInterval = 60.0;
    explicit AnalyticsService(Engine& engine) : EventService(engine, kDefaultFlushInterval) {}

    void ReportEvent(const std::string& name, const EventParameters& parameters = {}) {
        Record(name, std::nullopt, parameters);
    }
    size_t SendBufferNow() { return Flush(); }
};

}  // namespace engine
