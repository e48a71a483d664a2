/*
 * Forwards clock readings and the time scale to the running engine; nothing is stored here, so an
 * engine must be current when game code calls these. The float accessors narrow the engine's
 * doubles.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
float Time::deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().fixedDeltaTime()); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
float Time::time() { return static_cast<float>(Engine::Current().time()); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().unscaledTime()); }
// For long runs: past 131072 seconds neighbouring floats are 1/64 second apart, about a whole
// frame at 60 per second.
double Time::timeAsDouble() { return Engine::Current().time(); }
double Time::unscaledTimeAsDouble() { return Engine::Current().unscaledTime(); }
unsigned long long Time::frameCount() { return Engine::Current().frameCount(); }
}  // namespace engine
