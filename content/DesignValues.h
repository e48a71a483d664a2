#pragma once
// Every number a designer tunes in the default level, in one place: prices, brewing times, farm
// monsters, gates, arena enemies, waves, boosters, the player, the tutorial's spider targets, the
// save delay and the advertisement cooldowns. The builders read them from Current() while they
// build, so a values file (DesignValueTable) changes the game without a rebuild. The member
// initialisers are the default level's own values.
//
// The values a game runs with belong to its engine: Use() installs a set in the running engine
// before the main scene loads; an engine without a set builds with Defaults().
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/player/PlayerBooster.h"
#include "game/save/GameTypes.h"

struct DesignValues {
    // The arena enemy templates a wave's spawn points create.
    enum class Foe { Melle, Heavy, Shooter, Gunner, Charger, BossCharger, LastCharger };
    static constexpr int kFoeKinds = 7;
    // The template's name, as a values file writes it ("Melle", "MelleNoRegdoll", ...).
    static const char* FoeName(Foe f);

    struct ReceptionPointValues {
        ResType kind;
        int cost;        // coins to open
        float maxRes;    // parts per potion
        float makeTime;  // seconds of brewing per potion
    };
    struct FarmMonsterValues {
        ResType kind;
        float hp;
        float damag;
        float goDistance;
        float respTime;
        float speed;
        int dropCount;
    };
    struct EnemyValues {
        float hp;
        float damag;
        float goDistance;
        float respTime;
        int dropCost;
        float speed;
    };
    struct WaveValues {
        int kills;              // kills needed to complete the wave
        int chestCost;          // coins in its chest
        std::vector<Foe> foes;  // one spawn point each
    };

    // The base.
    std::array<ReceptionPointValues, 4> points{{{ResType::Ant, 0, 10.f, 20.f},
                                                {ResType::Scorpoion, 60, 10.f, 25.f},
                                                {ResType::Crab, 150, 10.f, 30.f},
                                                {ResType::Bron, 300, 10.f, 35.f}}};
    // Prices shown on the potion slots (slots open with their reception points or an advertisement).
    std::array<int, 4> slotCosts{{0, 60, 150, 300}};
    float piggyStepTime = 2.f;  // seconds per piggy-bank step
    int piggyStepCost = 1;      // coins per step
    int boxParts = 5;           // parts a resource box gives
    int boxSpawnTime = 90;      // seconds between resource boxes

    // The farm.
    std::array<FarmMonsterValues, 4> farmMonsters{{{ResType::Ant, 30.f, 4.f, 6.f, 8.f, 3.f, 2},
                                                   {ResType::Scorpoion, 40.f, 5.f, 6.f, 8.f, 3.2f, 2},
                                                   {ResType::Crab, 60.f, 6.f, 6.f, 9.f, 2.8f, 2},
                                                   {ResType::Bron, 80.f, 8.f, 7.f, 10.f, 3.4f, 2}}};
    std::array<int, 3> gateCosts{{30, 120, 250}};
    // The spider homes (0..5) the tutorial's targets 1..4 point at, in order.
    std::array<int, 4> tutorialSpiders{{0, 1, 2, 3}};

    // The arena, indexed by Foe.
    std::array<EnemyValues, kFoeKinds> enemies{{{40.f, 6.f, 30.f, 4.f, 4, 3.5f},
                                                {60.f, 8.f, 30.f, 4.f, 5, 3.f},
                                                {35.f, 4.f, 30.f, 5.f, 5, 3.f},
                                                {45.f, 2.f, 30.f, 5.f, 6, 3.f},
                                                {80.f, 15.f, 30.f, 6.f, 8, 4.f},
                                                {220.f, 20.f, 40.f, 8.f, 25, 4.f},
                                                {260.f, 22.f, 40.f, 8.f, 30, 4.5f}}};
    // Aiming seconds over which a laser's inner beam grows by 1; the push a bullet is launched with
    // (about 20 units per second for a body of mass 1).
    float castTime = 0.85f;
    float bulletForce = 1000.f;
    // Nine wave objects, one per wave of the first four stages of the default stage lengths
    // (1, 2, 3, 3): melee enemies first, then every kind; the last wave of stage 3 brings the boss
    // charger, the last of stage 4 the charger flagged `last`.
    std::vector<WaveValues> waves = DefaultWaves();
    // Health restored by a crate's heart, and the chance in percent that a crate holds one.
    int heartHeal = 30;
    int heartChance = 60;

    // The player.
    float playerSpeed = 6.f;
    float rotateSpeed = 720.f;
    float humanHp = 100.f;
    float humanDamag = 10.f;
    float monsterHp = 150.f;
    float monsterDamag = 20.f;
    float regenerateInterval = 4.f;
    // Bonus of one potion of each kind, indexed by the kind's value (entry 0 is never read).
    std::array<PlayerBooster, 5> boosters{{{0, 0}, {5, 30}, {10, 50}, {10, 80}, {20, 100}}};
    // Camera follow sharpness and tour speed.
    float cameraSpeed = 6.f;

    // The main scene.
    float saveDelay = 1.f;
    int startWave = 0;  // > 0 overrides the saved wave at every launch
    float interstitialInterval = 40.f;
    float rewardedInterval = 180.f;

    static std::vector<WaveValues> DefaultWaves();
    const EnemyValues& Enemy(Foe f) const { return enemies[static_cast<size_t>(f)]; }

    // The default level's own values.
    static const DesignValues& Defaults();
    // The values the running engine builds with (Defaults() when it has none, or with no engine).
    static const DesignValues& Current();
    // Installs a set of values in the engine, before its scenes are built.
    static void Use(engine::Engine& engine, const DesignValues& values);
};
