/*
 * Adds to the shared ranged behaviour a start of aiming that depends on having a laser, a death as
 * one falling body, and a respawn that undoes it.
 */
#include "game/monsters/ShootNoRegdoll.h"

#include "engine/physics/Rigidbody.h"
#include "game/services/DebugZorp.h"

void ShootNoRegdoll::StartAim() {
    if (IsDestroy) return;
    if (laser) {
        // The handle is kept so that FinishAim or a stun can stop the aim.
        aim = StartRoutine(Aim());
        ShowLaser();
    }
    PlayStartShoot();
}

void ShootNoRegdoll::Kill(engine::Vector3 dir) {
    CountDeath();
    SetSingleBody(rb.get(), true);
    SetState(kDead);
    if (rb) rb->AddForce(dir);
    StartRoutine(DropMoney());
    IsDestroy = true;
    HideLaser();
    ScheduleReturn(false);
}

void ShootNoRegdoll::Respawn() {
    DebugZorp::Massage("respawn");
    if (RemoveIfWaveFull()) return;
    RestoreAtHome();
    SetSingleBody(rb.get(), false);
    SetState(kIdle);
    StartRoutine(FindPlayer());
}
