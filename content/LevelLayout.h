#pragma once
// The map of the default level: where the base, the four farm zones and the arena lie, where the
// doors and gates open between them, and where the base's machines stand. The level's builders
// place everything from these numbers, and the autoplay bot finds its way with them, as a player
// who has seen the map would.
//
// Ground is a slab whose top is y = 0. x runs east, z north. The base is in the middle, the spider
// farm north of it, the scorpion farm west and the crab farm east of the spider farm, the bron farm
// north of it, and the arena south of the base.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/save/GameTypes.h"

class LevelLayout {
public:
    enum class Zone { Base, SpiderFarm, ScorpionFarm, CrabFarm, BronFarm, Arena, Outside };

    struct Area {
        float x0, x1, z0, z1;
        bool Contains(engine::Vector3 p, float margin = 0.f) const {
            return p.x >= x0 - margin && p.x <= x1 + margin && p.z >= z0 - margin && p.z <= z1 + margin;
        }
        engine::Vector3 Center() const { return {(x0 + x1) * 0.5f, 0.f, (z0 + z1) * 0.5f}; }
    };
    // A way between two zones: a gap in the wall they share.
    struct Passage {
        Zone a, b;
        engine::Vector3 center;  // middle of the gap, on the ground
        engine::Vector3 across;  // unit vector from a to b
    };

    static constexpr float kWallHeight = 3.f;
    static constexpr float kWallThickness = 1.f;
    static constexpr float kGapWidth = 5.f;

    static constexpr Area kBase{-12.f, 12.f, -12.f, 12.f};
    static constexpr Area kSpiderFarm{-12.f, 12.f, 12.f, 40.f};
    static constexpr Area kScorpionFarm{-40.f, -12.f, 12.f, 40.f};
    static constexpr Area kCrabFarm{12.f, 40.f, 12.f, 40.f};
    static constexpr Area kBronFarm{-12.f, 12.f, 40.f, 68.f};
    static constexpr Area kArena{-20.f, 20.f, -52.f, -12.f};

    // Gaps: the farm door and the arena door of the base, the gates 0..2 of the farms.
    static constexpr engine::Vector3 kFarmDoor{0.f, 0.f, 12.f};
    static constexpr engine::Vector3 kArenaDoor{0.f, 0.f, -12.f};
    static constexpr std::array<engine::Vector3, 3> kGates{{{-12.f, 0.f, 26.f}, {12.f, 0.f, 26.f}, {0.f, 0.f, 40.f}}};

    // The base.
    static constexpr engine::Vector3 kPlayerStart{0.f, 0.f, -3.f};
    // Reception points 0..3 (kinds Ant, Scorpoion, Crab, Bron) along the west wall, far enough
    // apart that the human body's reach (1.5) never touches two of them at once: a visit to one
    // point has to end before the next one can begin.
    static constexpr float kPointTrigger = 2.4f;
    static constexpr std::array<engine::Vector3, 4> kReceptionPoints{{{-9.f, 0.f, 9.f}, {-9.f, 0.f, 3.f}, {-9.f, 0.f, -3.f}, {-9.f, 0.f, -9.f}}};
    // Potion slots 0..3 along the east wall (spaced the same way), the start button, and the
    // machine's alcove.
    static constexpr float kSlotTrigger = 1.6f;
    static constexpr std::array<engine::Vector3, 4> kSlots{{{9.f, 0.f, 3.5f}, {9.f, 0.f, -1.f}, {9.f, 0.f, -5.5f}, {9.f, 0.f, -10.f}}};
    static constexpr engine::Vector3 kStartButton{4.5f, 0.f, 3.f};
    static constexpr engine::Vector3 kMachine{9.5f, 0.f, 8.f};        // where the body stands to transform
    static constexpr engine::Vector3 kMachineGate{6.5f, 0.f, 8.f};    // the alcove's barrier
    // The piggy bank and the resource boxes stand clear of the ways to the doors (the player's
    // reach touches a trigger from 1.5 away).
    static constexpr engine::Vector3 kPiggyBank{-3.5f, 0.f, -10.5f};
    static constexpr std::array<engine::Vector3, 2> kResourceBoxes{{{-4.f, 0.f, 9.5f}, {4.f, 0.f, 9.5f}}};

    // The arena.
    static constexpr engine::Vector3 kArenaStart{0.f, 0.f, -18.f};
    static constexpr engine::Vector3 kArenaCenter{0.f, 0.f, -32.f};
    static constexpr engine::Vector3 kChest{0.f, 0.f, -34.f};

    // The zone a point lies in.
    static Zone ZoneOf(engine::Vector3 p);
    static const Area& AreaOf(Zone z);
    static const char* Name(Zone z);
    // The farm zone of a part kind, and the gate in front of it (-1 for the spider farm).
    static Zone FarmOf(ResType kind);
    static int GateOf(ResType kind);
    // Every passage between zones (doors and gates), each listed once.
    static const std::vector<Passage>& Passages();
    // The passages to cross, in order, to go from one zone to another (empty within a zone or when
    // no way exists).
    static std::vector<Passage> Route(Zone from, Zone to);
    // The same route written into a caller's list (cleared first), which keeps its room.
    static void Route(Zone from, Zone to, std::vector<Passage>& out);
};
