/*
 * Tags a text and logs it at Info level; Write tests Heard itself because the empty Massage
 * overloads call it directly.
 */
#include "game/services/DebugZorp.h"

bool DebugZorp::Heard() { return engine::Log::Wants(engine::LogLevel::Info); }

void DebugZorp::Write(const std::string& text) {
    if (Heard()) engine::Log::Info(Tagged(text));
}
