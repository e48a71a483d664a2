#include "content/BotRoute.h"

#include <array>
#include <vector>

#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr size_t kZones = static_cast<size_t>(LevelLayout::Zone::Outside) + 1;
using RouteTable = std::array<std::array<std::vector<LevelLayout::Passage>, kZones>, kZones>;

// The level's zones and passages never change: every route is worked out once, all together
// when the first route is made, so walking later costs no allocation.
const RouteTable& Routes() {
    static const RouteTable routes = [] {
        RouteTable t;
        for (size_t from = 0; from < kZones; ++from)
            for (size_t to = 0; to < kZones; ++to)
                LevelLayout::Route(static_cast<LevelLayout::Zone>(from), static_cast<LevelLayout::Zone>(to), t[from][to]);
        return t;
    }();
    return routes;
}

const std::vector<LevelLayout::Passage>& RouteOf(LevelLayout::Zone from, LevelLayout::Zone to) {
    return Routes()[static_cast<size_t>(from)][static_cast<size_t>(to)];
}
}  // namespace

BotRoute::BotRoute() { Routes(); }

std::optional<Vector3> BotRoute::NextPoint(Vector3 from, Vector3 to) {
    const LevelLayout::Zone here = LevelLayout::ZoneOf(from);
    const LevelLayout::Zone there = LevelLayout::ZoneOf(to);
    if (here == there || here == LevelLayout::Zone::Outside || there == LevelLayout::Zone::Outside) return to;
    const auto& route = RouteOf(here, there);
    if (route.empty()) return std::nullopt;
    const LevelLayout::Passage& p = route.front();
    const Vector3 before = p.center - p.across * kLineUp;
    const Vector3 after = p.center + p.across * kLineUp;
    // Off the gap's axis: line up in front of it first; lined up: walk through.
    const Vector3 off = from - before;
    const float along = off.x * p.across.x + off.z * p.across.z;
    const Vector3 side = off - p.across * along;
    if (std::sqrt(side.x * side.x + side.z * side.z) > kLinedUp * 0.5f && along < 0.5f) return before;
    return after;
}

Vector2 BotRoute::Toward(Vector3 from, Vector3 to, float arrive, double now) {
    Vector3 d = to - from;
    d.y = 0;
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    if (dist <= arrive) {
        Rest(from, now);
        return {};
    }
    if (now < sidestepUntil_) return sidestep_;
    if (now - lastCheck_ >= kStuckSeconds) {
        const Vector3 moved = from - lastPos_;
        const bool stuck = std::sqrt(moved.x * moved.x + moved.z * moved.z) < kStuckDistance;
        lastPos_ = from;
        lastCheck_ = now;
        if (stuck) {
            // Step to one side of the way, alternating, then try again.
            const float s = (sidesteps_++ % 2 == 0) ? 1.f : -1.f;
            sidestep_ = Vector2{-d.z / dist * s, d.x / dist * s};
            sidestepUntil_ = now + kSidestepSeconds;
            return sidestep_;
        }
    }
    return {d.x / dist, d.z / dist};
}

void BotRoute::Rest(Vector3 at, double now) {
    lastPos_ = at;
    lastCheck_ = now;
    sidestepUntil_ = -1;
}
