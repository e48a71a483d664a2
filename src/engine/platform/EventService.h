#pragma once
// Common part of the event-recording services (analytics, app events). Reported events wait in a
// buffer until it is flushed: on request, every flushInterval seconds of unscaled time, and when
// the engine shuts down. Flushed events are appended to the events file, when one is set, as JSON
// Lines (one EventRecord::ToJsonLine per event), which holds every event sent; in memory the
// service keeps the latest of them as the sent list, at most `kept` (given at construction): when
// it is full the older half is dropped, so the list never holds fewer than kept / 2 of the latest.
//
// Records are written into storage the service keeps: the buffer's and the sent list's records
// are reused (their names and parameter lists assigned in place), so reporting in steady play
// takes nothing from the heap once the records' strings are long enough.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/EventRecord.h"

namespace engine {

class EventService : public EngineSystem {
public:
    static constexpr size_t kDefaultKept = 512;
    explicit EventService(Engine& engine, double flushInterval, size_t kept = kDefaultKept);

    // Appends flushed events to this file from now on; an empty path turns the file off.
    void SetEventsFile(const std::string& path) { eventsFile_ = path; }
    const std::string& eventsFile() const { return eventsFile_; }

    // Sends the buffer now; returns the number of events sent.
    size_t Flush();
    std::span<const EventRecord> pending() const { return {pending_.data(), pendingCount_}; }
    // The latest sent events, oldest first.
    std::span<const EventRecord> sent() const { return {sent_.data(), sentCount_}; }
    // Every event sent since the service started, those dropped from the sent list included: the
    // sent list's first record is number sentTotal() - sent().size() of them (from 0).
    uint64_t sentTotal() const { return dropped_ + sentCount_; }
    // Sent events of one name still in the sent list, in the order they were reported.
    std::vector<EventRecord> SentNamed(const std::string& name) const;
    size_t kept() const { return kept_; }

    // Seconds of unscaled time between automatic flushes; 0 or less turns them off.
    double flushInterval;

    void PostLateUpdate() override;
    void Shutdown() override { Flush(); }

protected:
    Engine& engine() { return engine_; }
    void Record(const std::string& name, std::optional<double> value, const EventParameters& parameters);

private:
    bool AppendToFile(std::span<const EventRecord> records);
    // The next free record of the sent list, dropping the older half when it is full.
    EventRecord& NextSentSlot();

    Engine& engine_;
    std::string eventsFile_;
    const size_t kept_;
    // Records [0, pendingCount_) wait; those after are spare storage.
    std::vector<EventRecord> pending_;
    size_t pendingCount_ = 0;
    // Records [0, sentCount_) are the sent list; those after are spare storage.
    std::vector<EventRecord> sent_;
    size_t sentCount_ = 0;
    uint64_t dropped_ = 0;
    std::string fileText_;  // the text of one flush, kept for its storage
    double lastFlush_ = 0;
    bool fileFailureLogged_ = false;
};

}  // namespace engine
