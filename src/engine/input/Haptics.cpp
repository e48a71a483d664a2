#include "engine/input/Haptics.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct HapticsState final : EngineSystem {
    // The record of requests keeps every one; room for a long game's worth is taken up front, so
    // a hit in play does not grow it.
    explicit HapticsState(Engine&) { requests.reserve(8192); }
    bool enabled = true;
    std::vector<Haptics::Request> requests;
    std::function<void(HapticPattern)> actuator;
};
HapticsState& State() { return Engine::Current().system<HapticsState>(); }
}  // namespace

bool Haptics::Play(HapticPattern pattern) {
    HapticsState& s = State();
    s.requests.push_back({pattern, s.enabled, Engine::Current().frameCount()});
    if (s.enabled && s.actuator) s.actuator(pattern);
    return s.enabled;
}

bool Haptics::enabled() { return State().enabled; }
void Haptics::SetEnabled(bool on) { State().enabled = on; }
const std::vector<Haptics::Request>& Haptics::requests() { return State().requests; }

int Haptics::PlayedCount(HapticPattern pattern) {
    const auto& r = State().requests;
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const Request& q) { return q.played && q.pattern == pattern; }));
}

int Haptics::PlayedCount() {
    const auto& r = State().requests;
    return static_cast<int>(std::count_if(r.begin(), r.end(), [](const Request& q) { return q.played; }));
}

void Haptics::ClearRecord() { State().requests.clear(); }
void Haptics::SetActuator(std::function<void(HapticPattern)> actuator) { State().actuator = std::move(actuator); }

}  // namespace engine
