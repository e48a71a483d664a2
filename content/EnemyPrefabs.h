#pragma once
// The arena enemy templates of the default level: the two melee kinds, the two shooters and the
// charger (plain, boss and last). Each is one object the spawn points create: a kinematic body with
// a trigger capsule the player's bodies touch and hit, a navigation agent, an animator whose clips
// raise the kind's events through its MonsterBody relay, a health bar, a hit place, effects, the
// coin drop, and the kind's model parts (ragdoll bodies for the ragdoll kinds).
#include "engine/core/Core.h"

class EnemyPrefabs {
public:
    // What every kind has, with the kind's own numbers.
    struct Stats {
        float hp;
        float damag;
        float goDistance;
        float respTime;
        int dropCost;
        float speed;
    };
    static constexpr Stats kMelle{40.f, 6.f, 30.f, 4.f, 4, 3.5f};
    static constexpr Stats kMelleNoRegdoll{60.f, 8.f, 30.f, 4.f, 5, 3.f};
    static constexpr Stats kShooter{35.f, 4.f, 30.f, 5.f, 5, 3.f};
    static constexpr Stats kGunner{45.f, 2.f, 30.f, 5.f, 6, 3.f};
    static constexpr Stats kCharger{80.f, 15.f, 30.f, 6.f, 8, 4.f};
    static constexpr Stats kBossCharger{220.f, 20.f, 40.f, 8.f, 25, 4.f};
    static constexpr Stats kLastCharger{260.f, 22.f, 40.f, 8.f, 30, 4.5f};
    // Aiming seconds over which a laser's inner beam grows by 1, and the gunner's muzzles.
    static constexpr float kCastTime = 0.85f;
    static constexpr int kGunnerMuzzles = 3;

    enum class ChargerRole { Plain, Boss, Last };

    static engine::Prefab Melle();
    static engine::Prefab MelleNoRegdoll();
    static engine::Prefab ShootNoRegdoll();
    static engine::Prefab SubmachineGunner();
    static engine::Prefab Rush(ChargerRole role = ChargerRole::Plain);
};
