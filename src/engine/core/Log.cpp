/*
 * Sends log lines to standard error and to the registered sinks, all kept in one registry built on
 * first use. Removing a sink only marks its entry; marked entries are erased once no delivery is
 * running, so Write can walk the list by index while sinks call back into the log. LogCapture is a
 * sink tied to its object's lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace engine {
namespace {
// Sinks are shared so a line is delivered without copying the list: a sink may add or remove
// sinks while it hears a line (a removed one hears no more; an added one hears the next line).
struct Entry {
    int id;
    Log::Sink sink;
    LogLevel least = LogLevel::Info;
    bool removed = false;
};
struct Registry {
    std::vector<std::shared_ptr<Entry>> sinks;
    int next = 1;
    int delivering = 0;
    bool console = true;
};
Registry& registry() {
    static Registry r;
    return r;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    auto& r = registry();
    if (r.console) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    const size_t n = r.sinks.size();
    ++r.delivering;
    for (size_t i = 0; i < n && i < r.sinks.size(); ++i) {
        // A copy of the pointer, not a reference into the vector: a sink that adds another may
        // make the vector reallocate during the call.
        std::shared_ptr<Entry> e = r.sinks[i];
        if (!e->removed && level >= e->least) e->sink(level, line);
    }
    // If a sink logs a line itself, the count reaches 2; the inner call brings it to 1 and erases
    // nothing, so the outer loop's index still holds.
    if (--r.delivering == 0) std::erase_if(r.sinks, [](const auto& e) { return e->removed; });
}

int Log::AddSink(Sink sink, LogLevel least) {
    auto& r = registry();
    int id = r.next++;
    r.sinks.push_back(std::make_shared<Entry>(Entry{id, std::move(sink), least}));
    return id;
}

bool Log::Wants(LogLevel level) {
    const auto& r = registry();
    if (r.console) return true;
    for (const auto& e : r.sinks)
        if (!e->removed && level >= e->least) return true;
    return false;
}

void Log::RemoveSink(int id) {
    auto& r = registry();
    for (auto& e : r.sinks)
        if (e->id == id) e->removed = true;
    if (r.delivering == 0) std::erase_if(r.sinks, [](const auto& e) { return e->removed; });
}
void Log::SetConsole(bool on) { registry().console = on; }
bool Log::Console() { return registry().console; }

LogCapture::LogCapture() {
    // The sink keeps this object's address, so the destructor must remove it.
    id_ = Log::AddSink([this](LogLevel l, const std::string& s) { lines_.push_back({l, s}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }
int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_) n += l.text.find(fragment) != std::string::npos;
    return n;
}

}  // namespace engine
