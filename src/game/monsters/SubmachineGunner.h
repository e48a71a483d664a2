#pragma once
// The shooter that dies as a ragdoll: like ShootNoRegdoll, but it always aims when the aiming
// event comes, its attack end leaves the aim routine running, and at death its animator switches
// off and every ragdoll body is thrown with the attacker's force.
#include <vector>

#include "engine/core/Core.h"
#include "game/monsters/RangedMonster.h"

class SubmachineGunner : public RangedMonster {
public:
    // The ragdoll's bodies: kinematic while alive.
    std::vector<engine::Ref<engine::Rigidbody>> rbs;

    void StartAim() override;
    void Respawn() override;

protected:
    void PrepareBodies() override;
    bool NumberFlag() const override { return true; }
    bool StopAimAfterAttack() const override { return false; }
    void Kill(engine::Vector3 dir) override;
};
