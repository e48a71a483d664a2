#pragma once
// Common part of the event-recording services (analytics, app events). Reported events wait in a
// buffer until it is flushed: on request, every flushInterval seconds of unscaled time, and when
// the engine shuts down. Flushed events are kept in memory as the sent list and, when an events
// file is set, appended to it as JSON Lines (one EventRecord::ToJsonLine per event).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/EventRecord.h"

namespace engine {

class EventService : public EngineSystem {
public:
    explicit EventService(Engine& engine, double flushInterval);

    // Appends flushed events to this file from now on; an empty path turns the file off.
    void SetEventsFile(const std::string& path) { eventsFile_ = path; }
    const std::string& eventsFile() const { return eventsFile_; }

    // Sends the buffer now; returns the number of events sent.
    size_t Flush();
    const std::vector<EventRecord>& pending() const { return pending_; }
    const std::vector<EventRecord>& sent() const { return sent_; }
    // Sent events of one name, in the order they were reported.
    std::vector<EventRecord> SentNamed(const std::string& name) const;

    // Seconds of unscaled time between automatic flushes; 0 or less turns them off.
    double flushInterval;

    void PostLateUpdate() override;
    void Shutdown() override { Flush(); }

protected:
    Engine& engine() { return engine_; }
    void Record(std::string name, std::optional<double> value, EventParameters parameters);

private:
    bool AppendToFile(const std::vector<EventRecord>& records);

    Engine& engine_;
    std::string eventsFile_;
    std::vector<EventRecord> pending_;
    std::vector<EventRecord> sent_;
    double lastFlush_ = 0;
    bool fileFailureLogged_ = false;
};

}  // namespace engine
