#pragma once
// The melee enemy that dies as a ragdoll. It watches from home, chases the player with its agent
// until within MoveAndBit, strikes (the attack animation's FinishBit lands the blow within 3),
// and chases again; a hit pushes it back and stuns it for 0.5 s; at death its animator switches
// off and every ragdoll body is thrown with the attacker's force.
//
// Routines: FindPlayer -> MoveToPlayer -> Bit ... FinishBit -> MoveToPlayer; MoveToPlayer ->
// MoveToStartPosition -> FindPlayer when the path is lost, the player runs off or dies.
#include <vector>

#include "engine/core/Core.h"
#include "game/monsters/DamagMonster.h"

class Melle : public DamagMonster {
public:
    // The ragdoll's bodies: kinematic while alive.
    std::vector<engine::Ref<engine::Rigidbody>> rbs;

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
    void Kill(engine::Vector3 dir) override;
};
