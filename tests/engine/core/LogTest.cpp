// Log sinks: levels, sinks that add or remove sinks while a line is delivered, and whether a line
// would be heard at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

TEST(Log, SinksHearTheirLevelsAndMayChangeTheListWhileHearing) {
    const bool console = Log::Console();
    Log::SetConsole(false);
    std::vector<std::string> heard;
    EXPECT_FALSE(Log::Wants(LogLevel::Info));
    const int warnings = Log::AddSink([&](LogLevel, const std::string& l) { heard.push_back("w:" + l); }, LogLevel::Warning);
    EXPECT_FALSE(Log::Wants(LogLevel::Info));
    EXPECT_TRUE(Log::Wants(LogLevel::Error));
    Log::Info("quiet");
    Log::Error("loud");
    // A sink that removes itself and adds another: the removed one hears no more, the added one
    // hears from the next line on; the warning sink goes on hearing.
    int later = 0;
    int once = 0;
    once = Log::AddSink([&](LogLevel, const std::string& l) {
        heard.push_back("once:" + l);
        Log::RemoveSink(once);
        later = Log::AddSink([&](LogLevel, const std::string& m) { heard.push_back("later:" + m); });
    });
    EXPECT_TRUE(Log::Wants(LogLevel::Info));
    Log::Warning("first");
    Log::Info("second");
    EXPECT_EQ(heard, (std::vector<std::string>{"w:loud", "w:first", "once:first", "later:second"}));
    Log::RemoveSink(later);
    Log::RemoveSink(warnings);
    EXPECT_FALSE(Log::Wants(LogLevel::Error));
    Log::SetConsole(console);
}
