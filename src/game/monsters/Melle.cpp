/*
 * Drives a melee enemy through routines that hand over to one another: the watch leads to a chase,
 * the chase to a strike or a walk home, and the walk home back to the watch. Bit only sets the
 * animator's state; the damage is dealt later in FinishBit, which also starts the next chase. The
 * steps share two conditions: IsDestroy ends the chase and walk loops, and shok keeps a stunned
 * enemy from attacking.
 */
#include "game/monsters/Melle.h"

#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/GameScene.h"

using engine::Vector3;

namespace {
// Fixed reach of the blow (not MoveAndBit), arrival tolerance at home, path check interval.
constexpr float kBlowReach = 3.f;
constexpr float kHomeTolerance = 0.1f;
constexpr float kPathCheckSeconds = 1.f;
constexpr float kChaseDelay = 0.1f;

// "State" values.
constexpr int kIdle = 0;
constexpr int kMoving = 1;
constexpr int kAttacking = 2;
constexpr int kStunned = 3;
}  // namespace

void Melle::Start() {
    for (auto& rb : rbs)
        if (rb) rb->isKinematic = true;
    curHp = Hp;
    ApplyLevelFactor();
    TakePlayerAndHome();
    StartRoutine(FindPlayer());
}

engine::Routine Melle::MoveToPlayer() {
    co_await engine::WaitSeconds(kChaseDelay);
    if (IsDestroy) co_return;
    SetAgentStopped(false);
    SetState(kMoving);
    float t = 0.f;
    while (DistanceToPlayer() > MoveAndBit && !IsDestroy && !PlayerIsDead()) {
        SetAgentDestination(PlayerPosition());
        t += engine::Time::deltaTime();
        // Frame times add up in t, so the path test runs about once a second: with frames of 0.02
        // s, on about every 50th pass.
        if (t >= kPathCheckSeconds) {
            t = 0.f;
            if (!PathToPlayerFound() || DistanceToPlayer() > GoDistance) {
                // Giving up ends this chase too: it may not be the one held in moveToPlayer (an
                // attack's end starts one without keeping it), and a chase left running would
                // start another walk home at every check.
                StartRoutine(MoveToStartPosition());
                StopHeld(moveToPlayer);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    if (PlayerIsDead()) {
        StartRoutine(MoveToStartPosition());
    } else {
        // A chase cut short by the enemy's own death also lands here; Bit then sets no state
        // because IsDestroy is set.
        SetAgentStopped(true);
        Bit();
    }
}

engine::Routine Melle::MoveToStartPosition() {
    while (Vector3::Distance(Position(), StartPos) > kHomeTolerance && !IsDestroy) {
        SetAgentDestination(StartPos);
        co_await engine::NextFrame();
    }
    SetState(kIdle);
    SetAgentStopped(true);
    StartRoutine(FindPlayer());
}

void Melle::Bit() {
    if (!IsDestroy && !shok) SetState(kAttacking);
}

void Melle::FinishBit() {
    if (IsDestroy) return;
    // The distance is measured when the blow lands, not when the attack starts, so a player who
    // has stepped back to 3 or more is not hurt.
    if (DistanceToPlayer() < kBlowReach) HurtPlayer();
    if (!shok) StartRoutine(MoveToPlayer());
}

void Melle::SetDamag(float damag, Vector3 dir) { HitWithMirrorPush(damag, dir, true); }

void Melle::BeginShock() {
    SetState(kStunned);
    HaltAgent();
}

void Melle::Kill(Vector3 dir) {
    CountDeath();
    // An enabled animator would go on posing the model that the ragdoll bodies are now meant to
    // move.
    if (animator) animator->SetEnabled(false);
    SetRagdoll(rbs, true, dir);
    IsDestroy = true;
    StartRoutine(DropMoney());
    ScheduleReturn(false);
}

engine::Routine Melle::Push(engine::Transform* p) { return MirrorPush(p); }

engine::Routine Melle::DropMoney() { return DropMoneyAt(false); }

void Melle::HideMR() { ShowModel(false); }

void Melle::Respawn() {
    if (RemoveIfWaveFull()) return;
    RestoreAtHome();
    // Kill switched the animator off, so it comes back on before the idle state is set.
    if (animator) animator->SetEnabled(true);
    SetState(kIdle);
    SetRagdoll(rbs, false, {});
    StartRoutine(FindPlayer());
}

void Melle::StartAim() { ReportUnsupported("StartAim"); }

void Melle::FinishAim() { ReportUnsupported("FinishAim"); }
