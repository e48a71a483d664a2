/*
 * Answers which zone a point lies in, which farm and gate belong to a part kind, and which
 * passages lead from one zone to another. Route searches the list from Passages, so a new door or
 * gate has to be entered there to be used, and a new zone also needs its cases in AreaOf and Name
 * and a place in ZoneOf's list.
 */
#include "content/LevelLayout.h"


using engine::Vector3;

// Height is ignored. Neighbouring areas share an edge and Contains includes it, so the order of
// the list decides: the farm door at z = 12 counts as Base, not SpiderFarm.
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

// Ant and any kind without a case fall to the spider farm, and GateOf answers -1 for the same
// kinds. Keep the two switches in step.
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
    std::vector<Passage> route;
    Route(from, to, route);
    return route;
}

void LevelLayout::Route(Zone from, Zone to, std::vector<Passage>& out) {
    out.clear();
    if (from == to || from == Zone::Outside || to == Zone::Outside) return;
    // Breadth-first over the zone graph; each step remembers the passage it came through, turned
    // to point the way it was crossed. Every zone enters the queue at most once, so fixed tables
    // indexed by zone hold the whole search.
    constexpr size_t kZones = static_cast<size_t>(Zone::Outside) + 1;
    const auto at = [](Zone z) { return static_cast<size_t>(z); };
    std::array<Passage, kZones> cameBy{};
    std::array<bool, kZones> seen{};
    std::array<Zone, kZones> open{};
    size_t head = 0, tail = 0;
    open[tail++] = from;
    seen[at(from)] = true;
    while (head < tail) {
        const Zone z = open[head++];
        if (z == to) break;
        for (const Passage& p : Passages()) {
            Passage step = p;
            // A passage is listed in one direction only, so crossing it from b swaps the ends and
            // reverses across. From the arena to the base, the arena door's (0, 0, -1) becomes (0,
            // 0, 1).
            if (p.b == z) step = {p.b, p.a, p.center, p.across * -1.f};
            else if (p.a != z) continue;
            if (seen[at(step.b)]) continue;
            seen[at(step.b)] = true;
            cameBy[at(step.b)] = step;
            open[tail++] = step.b;
        }
    }
    if (!seen[at(to)]) return;
    size_t steps = 0;
    // The links lead backwards from the goal, so the steps are counted first and then filled in
    // from the end. Arena to ScorpionFarm counts 3 and yields arena door, farm door, gate 0.
    for (Zone z = to; z != from; z = cameBy[at(z)].a) ++steps;
    out.resize(steps);
    for (Zone z = to; z != from; z = cameBy[at(z)].a) out[--steps] = cameBy[at(z)];
}
