#include "engine/platform/EventService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {

EventService::EventService(Engine& engine, double interval) : flushInterval(interval), engine_(engine) {}

void EventService::Record(std::string name, std::optional<double> value, EventParameters parameters) {
    pending_.push_back(EventRecord{engine_.clock().Now(), std::move(name), value, std::move(parameters)});
}

size_t EventService::Flush() {
    lastFlush_ = engine_.unscaledTime();
    if (pending_.empty()) return 0;
    std::vector<EventRecord> batch;
    batch.swap(pending_);
    if (!eventsFile_.empty()) AppendToFile(batch);
    const size_t n = batch.size();
    sent_.insert(sent_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    return n;
}

void EventService::PostLateUpdate() {
    if (flushInterval > 0 && engine_.unscaledTime() - lastFlush_ >= flushInterval) Flush();
}

std::vector<EventRecord> EventService::SentNamed(const std::string& name) const {
    std::vector<EventRecord> out;
    for (const auto& r : sent_)
        if (r.name == name) out.push_back(r);
    return out;
}

// The batch goes out in one append-mode write, so two services sharing a file, or a reader
// following it, never see half a line from one flush in the middle of another's.
bool EventService::AppendToFile(const std::vector<EventRecord>& records) {
    std::string text;
    for (const auto& r : records) {
        text += r.ToJsonLine();
        text += '\n';
    }
    // Only a regular file (new ones private to the user), never through a link or into a device
    // or FIFO.
    std::string refused;
    const int fd = OpenRegularForWriting(eventsFile_, WriteMode::Append, &refused);
    bool ok = fd >= 0;
    const char* p = text.data();
    size_t left = text.size();
    while (ok && left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    const int err = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok && !fileFailureLogged_) {
        // Once per service: a full disk must not flood the log every flush.
        Log::Warning("Events file " + eventsFile_ + " could not be written: " + (fd < 0 ? refused : std::strerror(err)));
        fileFailureLogged_ = true;
    }
    return ok;
}

}  // namespace engine
