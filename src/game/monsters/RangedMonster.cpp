/*
 * Implements the approach, aim, shot and retreat of a ranged enemy. The chase ends by setting the
 * attack state, and from there animation events drive the attack: FinishAim fixes the aim point,
 * Bit fires at it, and FinishBit chooses between walking home and another chase. The aim routine
 * turns the enemy and thickens the laser until it is stopped through its handle or the enemy dies.
 * A stun stops the aim and rests the laser.
 */
#include "game/monsters/RangedMonster.h"

#include <algorithm>

#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "game/monsters/EnemyBullet.h"
#include "game/monsters/Laser.h"
#include "game/player/Player.h"

using engine::Vector3;

namespace {
constexpr float kChaseDelay = 0.1f;
constexpr float kPathCheckSeconds = 1.f;
constexpr float kHomeTolerance = 0.1f;
constexpr float kTurnRate = 50.f;
// The aim point sits this far above the player's position.
constexpr float kAimHeight = 1.f;
}  // namespace

void RangedMonster::Start() {
    PrepareBodies();
    ApplyLevelFactor();
    curHp = Hp;
    if (Agent) MoveSpeed = Agent->speed;
    TakePlayerAndHome();
    StartRoutine(FindPlayer());
}

engine::Routine RangedMonster::MoveToPlayer() {
    co_await engine::WaitSeconds(kChaseDelay);
    if (IsDestroy) co_return;
    SetAgentStopped(false);
    SetState(kMoving);
    float t = 0.f;
    while (DistanceToPlayer() > kShootRange && !IsDestroy && !PlayerIsDead()) {
        SetAgentDestination(PlayerPosition());
        if (laser) laser->gameObject()->SetActive(false);
        // MoveSpeed was read from the agent in Start; writing it back on each pass undoes any
        // change of speed made in the meantime.
        if (Agent) Agent->speed = MoveSpeed;
        t += engine::Time::deltaTime();
        if (t >= kPathCheckSeconds) {
            t = 0.f;
            if (!PathToPlayerFound() || DistanceToPlayer() > GoDistance) {
                // Giving up ends this chase too, held or not (a newer chase may hold the handle).
                StartRoutine(MoveToStartPosition());
                StopHeld(moveToPlayer);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
    // A shooter killed on the way does not get up to attack.
    if (IsDestroy) {
        SetAgentStopped(true);
        co_return;
    }
    // A dead player ends the loop as well, so the attack state is still set; FinishBit then sends
    // the enemy home.
    SetState(kAttacking);
    SetAgentStopped(true);
}

engine::Routine RangedMonster::MoveToStartPosition() {
    SetAgentStopped(false);
    SetState(kMoving);
    while (Vector3::Distance(Position(), StartPos) > kHomeTolerance && !IsDestroy) {
        SetAgentDestination(StartPos);
        co_await engine::NextFrame();
    }
    // A body that died on the way home keeps its death pose.
    if (!IsDestroy) SetState(kIdle);
    SetAgentStopped(true);
    StartRoutine(FindPlayer());
}

engine::Routine RangedMonster::Aim() {
    while (!IsDestroy) {
        TurnTowardPlayer();
        // The steps add up to 1 over castTime seconds: with castTime 2 and frames of 0.02 s, each
        // adds 0.01.
        if (laser) laser->Scale(engine::Time::deltaTime() / castTime);
        co_await engine::NextFrame();
    }
}

void RangedMonster::FinishAim() {
    // Bit fires at this point later, so the shots go to where the player stood when aiming ended.
    if (target) target->SetPosition(PlayerPosition() + Vector3{0.f, kAimHeight, 0.f});
    if (laser) laser->Aim = false;
    StopHeld(aim);
}

void RangedMonster::Bit() {
    if (IsDestroy || shok) return;
    for (auto& muzzle : ShootPos) {
        if (!muzzle || !Bullet) continue;
        engine::GameObject* go = engine::Instantiate(Bullet, muzzle->position(), transform()->rotation());
        if (auto* bullet = go->GetComponent<EnemyBullet>()) {
            // The damage is set before Shoot, so the bullet has it when it starts.
            bullet->Damag = Damag;
            bullet->Shoot(target.get());
        }
    }
}

void RangedMonster::FinishBit() {
    if (!shok) SetState(kIdle);
    // The player's death is tested first, so the walk home takes precedence over a new chase.
    if (PlayerIsDead() && !IsDestroy) {
        StartRoutine(MoveToStartPosition());
    } else if (!shok && ChaseAfterAttack()) {
        moveToPlayer = StartRoutine(MoveToPlayer());
    }
    if (laser) {
        HideLaser();
        if (StopAimAfterAttack()) StopHeld(aim);
    }
}

void RangedMonster::SetDamag(float damag, Vector3 dir) { HitWithMirrorPush(damag, dir, NumberFlag()); }

void RangedMonster::BeginShock() {
    // The aim stops before the laser is rested; left running, it would go on turning the stunned
    // enemy and thickening the beam.
    StopHeld(aim);
    SetState(kStunned);
    HideLaser();
    HaltAgent();
}

engine::Routine RangedMonster::Push(engine::Transform* p) { return MirrorPush(p); }

engine::Routine RangedMonster::DropMoney() { return DropMoneyAt(false); }

void RangedMonster::HideMR() { ShowModel(false); }

void RangedMonster::TurnTowardPlayer() {
    if (!player) return;
    const Vector3 here = Position();
    const Vector3 there = PlayerPosition();
    const Vector3 look{there.x - here.x, 0.f, there.z - here.z};
    // A direction of almost no length gives no heading to turn to. The limit is a squared length,
    // so it stands for 0.00001 units.
    if (look.sqrMagnitude() < 1e-10f) return;
    // A frame of 0.01 s covers half of the remaining turn; from 0.02 s on, the cap makes it the
    // whole turn.
    const float k = std::min(1.f, kTurnRate * engine::Time::deltaTime());
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), engine::Quaternion::LookRotation(look), k));
}

void RangedMonster::ShowLaser() {
    if (!laser) return;
    laser->Aim = true;
    laser->gameObject()->SetActive(true);
}

void RangedMonster::HideLaser() {
    if (!laser) return;
    // Resting before hiding makes the next aim begin from the thin beam.
    laser->Rest();
    laser->gameObject()->SetActive(false);
}

void RangedMonster::PlayStartShoot() {
    if (startShoot) startShoot->Play();
}
