#pragma once
// The farm of the default level: the spider zone next to the base and, behind gates 0, 1 and 2,
// the scorpion, crab and bron zones, each with its monsters (all driven by the farm-monster
// behaviour, differing in their values and the part they drop); the gates with their prices; the
// tutorial targets that lead through the first kills and to the first gate, the gate's light, and
// the zones' hint and advertisement triggers. The monsters' numbers and the gates' prices come
// from DesignValues.
#include <vector>

#include "content/DesignValues.h"
#include "content/LevelBuild.h"
#include "game/save/GameTypes.h"

class Ant;
class Gate;

class LevelFarm {
public:
    static constexpr int kMonstersPerZone = 6;

    static void Build(LevelBuild& b);
    // Where the monsters of a kind live (their home points).
    static std::vector<engine::Vector3> Homes(ResType kind);

private:
    static Ant* Monster(LevelBuild& b, const DesignValues::FarmMonsterValues& v, engine::Vector3 at, int n);
    static Gate* BuildGate(LevelBuild& b, int id);
    static void TutorialMarks(LevelBuild& b);
    static void Hints(LevelBuild& b);
};
