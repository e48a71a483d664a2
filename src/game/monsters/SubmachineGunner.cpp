/*
 * Gives the shared ranged behaviour a ragdoll: the bodies are kinematic from the start, released
 * with the blow's force in Kill and restored in Respawn.
 */
#include "game/monsters/SubmachineGunner.h"

#include "engine/anim/Anim.h"
#include "engine/physics/Rigidbody.h"

void SubmachineGunner::PrepareBodies() {
    for (auto& rb : rbs)
        if (rb) rb->isKinematic = true;
}

void SubmachineGunner::StartAim() {
    aim = StartRoutine(Aim());
    ShowLaser();
    PlayStartShoot();
}

void SubmachineGunner::Kill(engine::Vector3 dir) {
    CountDeath();
    // The animator goes off first, or it would keep posing the bones that the ragdoll moves.
    if (animator) animator->SetEnabled(false);
    SetRagdoll(rbs, true, dir);
    StartRoutine(DropMoney());
    IsDestroy = true;
    HideLaser();
    ScheduleReturn(false);
}

void SubmachineGunner::Respawn() {
    if (RemoveIfWaveFull()) return;
    RestoreAtHome();
    if (animator) animator->SetEnabled(true);
    SetRagdoll(rbs, false, {});
    StartRoutine(FindPlayer());
}
