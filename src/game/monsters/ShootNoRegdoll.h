#pragma once
// The shooter with a death animation and one rigid body: it approaches to range 8, aims with its
// laser (only when it has one), fires one bullet per muzzle point at the aim point and resumes
// the chase; at death it falls as one body with its collider made solid.
#include "engine/core/Core.h"
#include "game/monsters/RangedMonster.h"

class ShootNoRegdoll : public RangedMonster {
public:
    // The enemy's one rigid body: kinematic while alive.
    engine::Ref<engine::Rigidbody> rb;

    void StartAim() override;
    void Respawn() override;

protected:
    void Kill(engine::Vector3 dir) override;
};
