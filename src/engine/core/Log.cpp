#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct Registry {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int next = 1;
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
    // Copy so a sink may remove itself.
    auto sinks = r.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& r = registry();
    int id = r.next++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { std::erase_if(registry().sinks, [id](auto& p) { return p.first == id; }); }
void Log::SetConsole(bool on) { registry().console = on; }
bool Log::Console() { return registry().console; }

LogCapture::LogCapture() {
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
