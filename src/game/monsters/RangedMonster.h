#pragma once
// The part the three ranged kinds (ShootNoRegdoll, SubmachineGunner, Rush) share: the approach
// that stops at shooting range 8, the aim that turns toward the player and grows the laser, the
// aim point placed 1 above the player when aiming ends, the shot from every muzzle point, the end
// of the attack, the return home and the stun that also rests the laser. Their animator's integer
// parameter is "state".
//
// The attack animation ("state" 2) raises StartAim, FinishAim (places target), Bit (fires at
// target) and FinishBit (rests the laser and resumes the chase), in that order.
#include "engine/core/Core.h"
#include "game/monsters/DamagMonster.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Laser;

class RangedMonster : public DamagMonster {
public:
    // Fixed distance at which the approach stops and the attack starts.
    static constexpr float kShootRange = 8.f;

    // The aiming laser (required: the shock and aim handling use it without checking).
    engine::Ref<::Laser> laser;
    // Played when aiming starts (optional).
    engine::Ref<engine::ParticleSystem> startShoot;
    // The point the bullets fly at; moved onto the player when aiming ends.
    engine::Ref<engine::Transform> target;
    // Aiming seconds over which the laser's inner beam grows by 1 in local Z scale.
    float castTime = 1.f;
    // The running aim routine.
    engine::RoutineHandle aim;

    RangedMonster() { stateParameter = "state"; }

    void Start() override;

    void Bit() override;
    void FinishBit() override;
    void SetDamag(float damag, engine::Vector3 dir) override;
    void HideMR() override;
    engine::Routine DropMoney() override;
    void FinishAim() override;
    engine::Routine Push(engine::Transform* p) override;

    engine::Routine MoveToPlayer() override;
    engine::Routine MoveToStartPosition() override;
    // Turns toward the player and grows the laser every frame until stopped or dead.
    virtual engine::Routine Aim();

protected:
    // "state" values.
    static constexpr int kIdle = 0;
    static constexpr int kMoving = 1;
    static constexpr int kAttacking = 2;
    static constexpr int kStunned = 3;
    static constexpr int kDead = 4;

    void BeginShock() override;

    // Per-kind choices of the shared steps.
    // Start: the bodies made kinematic before anything else.
    virtual void PrepareBodies() {}
    // The damage number's flag.
    virtual bool NumberFlag() const { return false; }
    // FinishBit resumes the chase (when not stunned).
    virtual bool ChaseAfterAttack() const { return true; }
    // FinishBit stops the aim routine.
    virtual bool StopAimAfterAttack() const { return true; }

    // One frame's turn toward the player in the ground plane (50 x frame time, capped at 1).
    void TurnTowardPlayer();
    // The laser's Aim flag set and the laser shown.
    void ShowLaser();
    // The laser rested and hidden.
    void HideLaser();
    void PlayStartShoot();
};
