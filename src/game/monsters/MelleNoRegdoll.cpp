/*
 * Carries a single-body melee enemy through watching, chasing, striking and walking home. The
 * attack animation ends in FinishBit, which deals the damage and begins another chase unless the
 * enemy is stunned. SetDamag splits hits in two: a survivor is pushed and, without ShockResist,
 * stunned, while a killing hit sets IsDestroy, turns the agent off, hands the body to physics and
 * schedules the return. Respawn undoes those steps and starts the watch again.
 */
#include "game/monsters/MelleNoRegdoll.h"

#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Player.h"
#include "game/services/DebugZorp.h"
#include "game/world/GameScene.h"

using engine::Vector3;

namespace {
constexpr float kChaseDelay = 0.5f;
constexpr float kPathCheckSeconds = 1.f;
constexpr float kHomeTolerance = 0.5f;
constexpr float kRestAtHome = 5.f;
constexpr float kPushSpeed = 10.f;
constexpr float kPushRange = 3.f;

// "State" values.
constexpr int kIdle = 0;
constexpr int kMoving = 1;
constexpr int kAttacking = 2;
constexpr int kDead = 3;
constexpr int kStunned = 4;
}  // namespace

void MelleNoRegdoll::Start() {
    curHp = Hp;
    TakePlayerAndHome();
    ApplyLevelFactor();
    find = StartRoutine(FindPlayer());
}

engine::Routine MelleNoRegdoll::MoveToPlayer() {
    if (IsDestroy) co_return;
    SetState(kMoving);
    co_await engine::WaitSeconds(kChaseDelay);
    // The enemy may have died during the wait, so this is tested again before the agent is
    // released.
    if (IsDestroy) co_return;
    SetAgentStopped(false);
    float t = 0.f;
    while (DistanceToPlayer() > MoveAndBit && !IsDestroy && !PlayerIsDead()) {
        SetAgentDestination(PlayerPosition());
        t += engine::Time::deltaTime();
        if (t >= kPathCheckSeconds) {
            t = 0.f;
            if (!PathToPlayerFound() || DistanceToPlayer() > GoDistance) {
                // Giving up ends this chase too, held or not (an attack's end starts one without
                // keeping it).
                if (!shok) StartRoutine(MoveToStartPosition());
                StopRoutine(moveToPlayer);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    // A stunned enemy takes this branch even when the player is dead: Bit then sets no state and
    // only halts the agent, and no walk home starts.
    if (!PlayerIsDead() || shok) {
        SetAgentStopped(true);
        Bit();
    } else {
        StartRoutine(MoveToStartPosition());
    }
}

engine::Routine MelleNoRegdoll::MoveToStartPosition() {
    // The held chase and watch are stopped first, so that neither competes with the walk home for
    // the agent.
    StopHeld(moveToPlayer);
    StopHeld(find);
    while (Vector3::Distance(Position(), StartPos) > kHomeTolerance && !IsDestroy) {
        SetAgentDestination(StartPos);
        co_await engine::NextFrame();
    }
    // A body that died on the way home keeps its death pose.
    if (!IsDestroy) SetState(kIdle);
    HaltAgent();
    co_await engine::WaitSeconds(kRestAtHome);
    find = StartRoutine(FindPlayer());
}

void MelleNoRegdoll::Bit() {
    if (!IsDestroy && !shok) SetState(kAttacking);
    HaltAgent();
}

void MelleNoRegdoll::FinishBit() {
    if (DistanceToPlayer() < HitDistance) HurtPlayer();
    if (!shok) StartRoutine(MoveToPlayer());
    DebugZorp::Massage("finish bit");
}

void MelleNoRegdoll::SetDamag(float damag, Vector3 dir) {
    TakeHealth(damag, true);
    // Health of exactly 0 counts as death. A hit on an enemy already dead goes through this branch
    // too, so the steps below, such as counting the death and dropping money, are not repeated for
    // it.
    if (curHp > 0.f || IsDestroy) {
        push = StartRoutine(Push(player ? player->transform() : nullptr));
        if (!ShockResist) shok = StartRoutine(Shok());
        if (ShockEffect) ShockEffect->Play();
        return;
    }
    IsDestroy = true;
    CountDeath();
    // The agent goes off before the body is handed to physics, because both would otherwise move
    // the same object.
    SetAgentEnabled(false);
    SetSingleBody(rb.get(), true);
    SetState(kDead);
    if (rb) rb->AddForce(dir);
    StopHeld(push);
    StartRoutine(DropMoney());
    StopHeld(moveToPlayer);
    ScheduleReturn(true);
}

void MelleNoRegdoll::BeginShock() {
    SetState(kStunned);
    HaltAgent();
    StopRoutine(moveToPlayer);
}

engine::Routine MelleNoRegdoll::Push(engine::Transform* p) {
    engine::Ref<engine::Transform> from(p);
    if (!from) co_return;
    // The target is fixed once, one unit directly away from the pusher. With the pusher at x 0 and
    // the enemy at x 2 it is x 3, reached in about 0.1 s at 10 units per second; the distance is
    // then 3, which ends the loop.
    Vector3 target = Position() + (Position() - from->position()).normalized();
    target.y = Position().y;
    while (from && Vector3::Distance(Position(), from->position()) < kPushRange) {
        transform()->SetPosition(Vector3::MoveTowards(Position(), target, kPushSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

engine::Routine MelleNoRegdoll::DropMoney() { return DropMoneyAt(true); }

void MelleNoRegdoll::HideMR() { ShowModel(false); }

void MelleNoRegdoll::Respawn() {
    if (RemoveIfWaveFull()) return;
    SetSingleBody(rb.get(), false);
    SetState(kIdle);
    SetAgentEnabled(true);
    RestoreAtHome();
    find = StartRoutine(FindPlayer());
}

void MelleNoRegdoll::StartAim() { ReportUnsupported("StartAim"); }

void MelleNoRegdoll::FinishAim() { ReportUnsupported("FinishAim"); }
