#include "engine/input/Haptics.h"

#include <array>
#include <numeric>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct HapticsState final : EngineSystem {
    // The record keeps the latest requests, with its room taken up front: a hit in play neither
    // grows it nor, in a long game, lets it grow without end. The counts cover every request.
    explicit HapticsState(Engine&) { requests.reserve(Haptics::kRecordRoom); }
    bool enabled = true;
    std::vector<Haptics::Request> requests;
    std::array<int, 3> played{};
    std::function<void(HapticPattern)> actuator;
};
HapticsState& State() { return Engine::Current().system<HapticsState>(); }
}  // namespace

bool Haptics::Play(HapticPattern pattern) {
    HapticsState& s = State();
    if (s.requests.size() == kRecordRoom)  // the older half goes
        s.requests.erase(s.requests.begin(), s.requests.begin() + kRecordRoom / 2);
    s.requests.push_back({pattern, s.enabled, Engine::Current().frameCount()});
    if (s.enabled) ++s.played[static_cast<size_t>(pattern)];
    if (s.enabled && s.actuator) s.actuator(pattern);
    return s.enabled;
}

bool Haptics::enabled() { return State().enabled; }
void Haptics::SetEnabled(bool on) { State().enabled = on; }
const std::vector<Haptics::Request>& Haptics::requests() { return State().requests; }

int Haptics::PlayedCount(HapticPattern pattern) { return State().played[static_cast<size_t>(pattern)]; }

int Haptics::PlayedCount() {
    const auto& p = State().played;
    return std::accumulate(p.begin(), p.end(), 0);
}

void Haptics::ClearRecord() {
    State().requests.clear();
    State().played = {};
}
void Haptics::SetActuator(std::function<void(HapticPattern)> actuator) { State().actuator = std::move(actuator); }

}  // namespace engine
