#pragma once
// The arena of the default level: nine wave objects, one per wave of the first four stages of the
// default stage lengths (1, 2, 3, 3), each with the spawn points of its enemies, its chest and two
// destructible crates that may hold a heart; the arena start and the point chests slide toward.
// The waves grow from melee enemies to every kind at once; the last wave of stage 3 brings a boss
// charger (its death unlocks the fourth potion slot) and the last wave of stage 4 the charger
// flagged `last`. After the ninth wave object the waves come round again. The wave lists and the
// crates' numbers come from DesignValues.
#include <vector>

#include "content/DesignValues.h"
#include "content/LevelBuild.h"

class LevelArena {
public:
    using Foe = DesignValues::Foe;
    using WaveValues = DesignValues::WaveValues;
    // The waves the level is built with (DesignValues::Current()).
    static const std::vector<WaveValues>& Waves();

    static void Build(LevelBuild& b);

private:
    static engine::GameObject* Wave(LevelBuild& b, int index, const WaveValues& v);
    static void Chest(engine::GameObject& wave, int cost);
    static void Crate(engine::GameObject& wave, int n, engine::Vector3 at);
};
