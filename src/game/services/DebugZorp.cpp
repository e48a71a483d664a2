#include "game/services/DebugZorp.h"

void DebugZorp::Write(const std::string& text) { engine::Log::Info(Tagged(text)); }
