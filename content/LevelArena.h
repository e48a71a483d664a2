#pragma once
// The arena of the default level: nine wave objects, one per wave of the first four stages of the
// default stage lengths (1, 2, 3, 3), each with the spawn points of its enemies, its chest and two
// destructible crates that may hold a heart; the arena start and the point chests slide toward.
// The waves grow from melee enemies to every kind at once; the last wave of stage 3 brings a boss
// charger (its death unlocks the fourth potion slot) and the last wave of stage 4 the charger
// flagged `last`. After the ninth wave object the waves come round again.
#include <vector>

#include "content/LevelBuild.h"

class LevelArena {
public:
    enum class Foe { Melle, Heavy, Shooter, Gunner, Charger, BossCharger, LastCharger };
    struct WaveValues {
        int kills;      // kills needed to complete the wave
        int chestCost;  // coins in its chest
        std::vector<Foe> foes;  // one spawn point each
    };
    static const std::vector<WaveValues>& Waves();
    // Health restored by a crate's heart, and the chance in percent that a crate holds one.
    static constexpr int kHeartHeal = 30;
    static constexpr int kHeartChance = 60;

    static void Build(LevelBuild& b);

private:
    static engine::GameObject* Wave(LevelBuild& b, int index, const WaveValues& v);
    static void Chest(engine::GameObject& wave, int cost);
    static void Crate(engine::GameObject& wave, int n, engine::Vector3 at);
};
