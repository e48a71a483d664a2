#pragma once
// The arena enemy templates of the default level: the two melee kinds, the two shooters and the
// charger (plain, boss and last). Each is one object the spawn points create: a kinematic body with
// a trigger capsule the player's bodies touch and hit, a navigation agent, an animator whose clips
// raise the kind's events through its MonsterBody relay, a health bar, a hit place, effects, the
// coin drop, and the kind's model parts (ragdoll bodies for the ragdoll kinds). The kinds' numbers
// come from DesignValues when a spawn point creates one.
#include "engine/core/Core.h"

class EnemyPrefabs {
public:
    // The gunner's muzzles.
    static constexpr int kGunnerMuzzles = 3;

    enum class ChargerRole { Plain, Boss, Last };

    static engine::Prefab Melle();
    static engine::Prefab MelleNoRegdoll();
    static engine::Prefab ShootNoRegdoll();
    static engine::Prefab SubmachineGunner();
    static engine::Prefab Rush(ChargerRole role = ChargerRole::Plain);
};
