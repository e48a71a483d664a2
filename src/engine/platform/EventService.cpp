#include "engine/platform/EventService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace {
// Room reserved in each kept record: the longest name and the most parameters the game reports
// fit without growing.
constexpr size_t kNameRoom = 32;
constexpr size_t kParameterRoom = 6;
constexpr size_t kPendingRoom = 64;

void Reserve(EventRecord& r) {
    r.name.reserve(kNameRoom);
    r.parameters.Reserve(kParameterRoom);
}
}  // namespace

EventService::EventService(Engine& engine, double interval, size_t kept)
    : flushInterval(interval), engine_(engine), kept_(std::max<size_t>(kept, 2)) {
    // The storage of every record the service will hold, made once here rather than in play.
    sent_.resize(kept_);
    for (EventRecord& r : sent_) Reserve(r);
    pending_.resize(kPendingRoom);
    for (EventRecord& r : pending_) Reserve(r);
}

void EventService::Record(const std::string& name, std::optional<double> value, const EventParameters& parameters) {
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    EventRecord& r = pending_[pendingCount_++];
    r.time = engine_.clock().Now();
    r.name.assign(name);
    r.value = value;
    r.parameters.AssignFrom(parameters);
}

EventRecord& EventService::NextSentSlot() {
    if (sentCount_ == sent_.size()) {
        if (sent_.size() < kept_) {
            sent_.emplace_back();
        } else {
            // Full: the older half goes to the end as spare storage (swapped, never copied).
            const size_t drop = kept_ / 2;
            std::rotate(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(drop), sent_.end());
            sentCount_ -= drop;
            dropped_ += drop;
        }
    }
    return sent_[sentCount_++];
}

size_t EventService::Flush() {
    lastFlush_ = engine_.unscaledTime();
    if (pendingCount_ == 0) return 0;
    const size_t n = pendingCount_;
    if (!eventsFile_.empty()) AppendToFile({pending_.data(), n});
    // Each record changes places with a spare one of the sent list: its strings move with it,
    // and the buffer gets the spare's storage back.
    for (size_t i = 0; i < n; ++i) std::swap(NextSentSlot(), pending_[i]);
    // Reported while the file was written (a log sink that reports): waits for the next flush.
    for (size_t i = n; i < pendingCount_; ++i) std::swap(pending_[i - n], pending_[i]);
    pendingCount_ -= n;
    return n;
}

void EventService::PostLateUpdate() {
    if (flushInterval > 0 && engine_.unscaledTime() - lastFlush_ >= flushInterval) Flush();
}

std::vector<EventRecord> EventService::SentNamed(const std::string& name) const {
    std::vector<EventRecord> out;
    for (const auto& r : sent())
        if (r.name == name) out.push_back(r);
    return out;
}

// The batch goes out in one append-mode write, so two services sharing a file, or a reader
// following it, never see half a line from one flush in the middle of another's.
bool EventService::AppendToFile(std::span<const EventRecord> records) {
    std::string& text = fileText_;
    text.clear();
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
