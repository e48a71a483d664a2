#pragma once
// The farm of the default level: the spider zone next to the base and, behind gates 0, 1 and 2,
// the scorpion, crab and bron zones, each with its monsters (all driven by the farm-monster
// behaviour, differing in their values and the part they drop); the gates with their prices; the
// tutorial targets that lead through the first kills and to the first gate, the gate's light, and
// the zones' hint and advertisement triggers.
#include <array>
#include <vector>

#include "content/LevelBuild.h"
#include "game/save/GameTypes.h"

class Ant;
class Gate;

class LevelFarm {
public:
    struct MonsterValues {
        ResType kind;
        float hp;
        float damag;
        float goDistance;
        float respTime;
        float speed;
        int dropCount;
    };
    static constexpr std::array<MonsterValues, 4> kMonsters{{{ResType::Ant, 30.f, 4.f, 6.f, 8.f, 3.f, 2},
                                                             {ResType::Scorpoion, 40.f, 5.f, 6.f, 8.f, 3.2f, 2},
                                                             {ResType::Crab, 60.f, 6.f, 6.f, 9.f, 2.8f, 2},
                                                             {ResType::Bron, 80.f, 8.f, 7.f, 10.f, 3.4f, 2}}};
    // Coins to open gates 0, 1 and 2.
    static constexpr std::array<int, 3> kGateCosts{{30, 120, 250}};
    static constexpr int kMonstersPerZone = 6;

    static void Build(LevelBuild& b);
    // Where the monsters of a kind live (their home points).
    static std::vector<engine::Vector3> Homes(ResType kind);

private:
    static Ant* Monster(LevelBuild& b, const MonsterValues& v, engine::Vector3 at, int n);
    static Gate* BuildGate(LevelBuild& b, int id);
    static void TutorialMarks(LevelBuild& b);
    static void Hints(LevelBuild& b);
};
