#pragma once
// The small templates of the default level: floating numbers, part pickups, the coins that fly
// into gates and reception points or out of chests, enemy coin drops, bullets and one-off effects.
#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

class LevelPrefabs {
public:
    // Floating numbers: extra rise and time constant (a number lives speed / 10 seconds).
    static constexpr float kPlusOffset = 1.f;
    static constexpr float kPlusSpeed = 10.f;
    // Thrown things weigh this much (the game's pushes assume about one unit of mass).
    static constexpr float kPickupMass = 1.f;
    static constexpr float kPartRadius = 0.22f;
    static constexpr float kCoinRadius = 0.18f;
    // Bullets (launched with DesignValues::bulletForce) are removed after this long when they
    // flew off without touching anything.
    static constexpr float kBulletLifetime = 6.f;
    static constexpr float kEffectSeconds = 0.8f;

    // The colour the level shows a kind in (parts, potions, monsters).
    static engine::Color KindColor(ResType kind);
    // The kind's name as the level's objects carry it ("Ant", "Scorpoion", ...).
    static const char* KindName(ResType kind);

    // Damage taken by the player, damage dealt to enemies, healing.
    static engine::Prefab PlusPlayer();
    static engine::Prefab PlusEnemy();
    static engine::Prefab PlusPlayeHp();

    // A part of the kind that flies to the player (FarmPart), and the bare visual a reception
    // point throws into its machine.
    static engine::Prefab Part(ResType kind);
    static engine::Prefab PartVisual(ResType kind);
    // The coin thrown by paying routines (Coin), a coin out of a chest or the piggy bank
    // (ChestCoin), and an enemy's coin drop (Money).
    static engine::Prefab FlyingCoin();
    static engine::Prefab ChestCoin();
    static engine::Prefab MoneyDrop();
    // A ranged enemy's projectile.
    static engine::Prefab Bullet();
    // Effects that play once and remove themselves.
    static engine::Prefab HitEffect();
    static engine::Prefab TeleportEffect();
};
