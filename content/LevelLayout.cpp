#include "content/LevelLayout.h"

#include <deque>
#include <map>

using engine::Vector3;

LevelLayout::Zone LevelLayout::ZoneOf(Vector3 p) {
    static const Zone kAll[] = {Zone::Base, Zone::SpiderFarm, Zone::ScorpionFarm, Zone::CrabFarm, Zone::BronFarm, Zone::Arena};
    for (Zone z : kAll)
        if (AreaOf(z).Contains(p)) return z;
    return Zone::Outside;
}

const LevelLayout::Area& LevelLayout::AreaOf(Zone z) {
    static constexpr Area kNowhere{0.f, 0.f, 0.f, 0.f};
    switch (z) {
        case Zone::Base: return kBase;
        case Zone::SpiderFarm: return kSpiderFarm;
        case Zone::ScorpionFarm: return kScorpionFarm;
        case Zone::CrabFarm: return kCrabFarm;
        case Zone::BronFarm: return kBronFarm;
        case Zone::Arena: return kArena;
        case Zone::Outside: break;
    }
    return kNowhere;
}

const char* LevelLayout::Name(Zone z) {
    switch (z) {
        case Zone::Base: return "base";
        case Zone::SpiderFarm: return "spider farm";
        case Zone::ScorpionFarm: return "scorpion farm";
        case Zone::CrabFarm: return "crab farm";
        case Zone::BronFarm: return "bron farm";
        case Zone::Arena: return "arena";
        case Zone::Outside: break;
    }
    return "outside";
}

LevelLayout::Zone LevelLayout::FarmOf(ResType kind) {
    switch (kind) {
        case ResType::Scorpoion: return Zone::ScorpionFarm;
        case ResType::Crab: return Zone::CrabFarm;
        case ResType::Bron: return Zone::BronFarm;
        default: return Zone::SpiderFarm;
    }
}

int LevelLayout::GateOf(ResType kind) {
    switch (kind) {
        case ResType::Scorpoion: return 0;
        case ResType::Crab: return 1;
        case ResType::Bron: return 2;
        default: return -1;
    }
}

const std::vector<LevelLayout::Passage>& LevelLayout::Passages() {
    static const std::vector<Passage> passages = {
        {Zone::Base, Zone::SpiderFarm, kFarmDoor, {0, 0, 1}},
        {Zone::Base, Zone::Arena, kArenaDoor, {0, 0, -1}},
        {Zone::SpiderFarm, Zone::ScorpionFarm, kGates[0], {-1, 0, 0}},
        {Zone::SpiderFarm, Zone::CrabFarm, kGates[1], {1, 0, 0}},
        {Zone::SpiderFarm, Zone::BronFarm, kGates[2], {0, 0, 1}},
    };
    return passages;
}

std::vector<LevelLayout::Passage> LevelLayout::Route(Zone from, Zone to) {
    if (from == to || from == Zone::Outside || to == Zone::Outside) return {};
    // Breadth-first over the zone graph; each step remembers the passage it came through, turned
    // to point the way it was crossed.
    std::map<Zone, Passage> cameBy;
    std::deque<Zone> open{from};
    std::map<Zone, bool> seen{{from, true}};
    while (!open.empty()) {
        const Zone z = open.front();
        open.pop_front();
        if (z == to) break;
        for (const Passage& p : Passages()) {
            Passage step = p;
            if (p.b == z) step = {p.b, p.a, p.center, p.across * -1.f};
            else if (p.a != z) continue;
            if (seen[step.b]) continue;
            seen[step.b] = true;
            cameBy[step.b] = step;
            open.push_back(step.b);
        }
    }
    if (!seen[to]) return {};
    std::vector<Passage> route;
    for (Zone z = to; z != from; z = cameBy[z].a) route.insert(route.begin(), cameBy[z]);
    return route;
}
