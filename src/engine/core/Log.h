#pragma once
// The engine log: info, warning and error lines sent to every registered sink. Tests capture lines
// with a LogCapture; the default sink writes to standard error.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& line) { Write(LogLevel::Info, line); }
    static void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    static void Error(const std::string& line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, const std::string& line);

    // Returns an id for RemoveSink. A sink hears the lines of `least` and above.
    static int AddSink(Sink sink, LogLevel least = LogLevel::Info);
    // Whether a line of this level would reach anyone (the console or a sink): a caller may skip
    // composing a line nobody hears.
    static bool Wants(LogLevel level);
    static void RemoveSink(int id);
    // When false, the default standard-error sink stays quiet (tests and benchmarks).
    static void SetConsole(bool on);
    static bool Console();
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace engine
