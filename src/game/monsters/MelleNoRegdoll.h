#pragma once
// The melee enemy with a death animation and one rigid body. Its collider is a trigger while it
// lives (the player finds nearby enemies through trigger contact) and solid once dead, so the body
// falls and rests on the ground. Compared with Melle it waits longer before a chase, strikes
// within HitDistance, is pushed one unit straight back, stuns into "State" 4 and waits 5 s at home
// before watching again.
#include "engine/core/Core.h"
#include "game/monsters/DamagMonster.h"

class MelleNoRegdoll : public DamagMonster {
public:
    // The enemy's one rigid body: kinematic while alive.
    engine::Ref<engine::Rigidbody> rb;
    // The last push routine and the idle watch.
    engine::RoutineHandle push;
    engine::RoutineHandle find;

    void Start() override;

    void Bit() override;
    void FinishBit() override;
    void SetDamag(float damag, engine::Vector3 dir) override;
    void Respawn() override;
    void HideMR() override;
    engine::Routine DropMoney() override;
    // Melee animations must not raise the aiming events: each logs an error and does nothing.
    void StartAim() override;
    void FinishAim() override;
    engine::Routine Push(engine::Transform* p) override;

    engine::Routine MoveToPlayer() override;
    engine::Routine MoveToStartPosition() override;

protected:
    void BeginShock() override;
};
