#include "game/monsters/Rush.h"

#include "engine/anim/Anim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/monsters/Laser.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/services/DebugZorp.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/GameScene.h"

using engine::Vector3;

namespace {
// "speed" gained per second of wind-up, and where the wind-up ends.
constexpr float kWindUpRate = 2.f;
constexpr float kWindUpEnd = 2.f;
// The potion slot a boss charger unlocks.
constexpr size_t kBossSlot = 3;
}  // namespace

void Rush::StartAim() {
    if (!aim && !rush && !IsDestroy) {
        aim = StartRoutine(Aim());
        DebugZorp::Massage("startAim");
    }
    ShowLaser();
    PlayStartShoot();
}

engine::Routine Rush::Aim() {
    float w = 0.f;
    for (;;) {
        if (IsDestroy) co_return;
        w += kWindUpRate * engine::Time::deltaTime();
        if (animator) animator->SetFloat("speed", w);
        DebugZorp::Massage(w);
        if (w >= kWindUpEnd) break;
        TurnTowardPlayer();
        if (laser) laser->Scale(engine::Time::deltaTime() / castTime);
        co_await engine::NextFrame();
    }
    SetState(kDashing);
    rush = StartRoutine(RushToPlayer());
    aim = {};
}

engine::Routine Rush::RushToPlayer() {
    const Vector3 spot = PlayerPosition();
    co_await engine::WaitSeconds(kDashHold);
    rusher = true;
    HideLaser();
    DebugZorp::Massage("Move to player");
    SetAgentEnabled(false);
    while (Vector3::Distance(Position(), spot) > kDashArrival && !IsDestroy) {
        transform()->SetPosition(Vector3::MoveTowards(Position(), spot, kDashSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    EndDash();
}

void Rush::EndDash() {
    SetAgentEnabled(true);
    HaltAgent();
    FinishBit();
    rusher = false;
    rush = {};
}

void Rush::OnTriggerEnter(engine::Collider* other) {
    if (!rusher) return;
    ::Player* hit = other->GetComponentInParent<::Player>();
    if (!hit) return;
    StopHeld(rush);
    rusher = false;
    EndDash();
    const Vector3 d = (hit->transform()->position() - Position()).normalized();
    if (hit->ModelMonster) hit->ModelMonster->SetDamage(Damag);
    hit->Push(d * kContactPush);
}

void Rush::FinishAim() {
    RangedMonster::FinishAim();
    aim = {};
}

void Rush::Kill(Vector3 dir) {
    CountDeath();
    UnlockRewards();
    SetSingleBody(rb.get(), true);
    SetState(kDead);
    if (rb) rb->AddForce(dir);
    StopAllRoutines();
    rusher = false;
    StartRoutine(DropMoney());
    IsDestroy = true;
    HideLaser();
    ScheduleReturn(false);
}

void Rush::UnlockRewards() {
    if (last) SLS::Data().Game.Boss.SetValue(-1);
    if (!Boss) return;
    GameScene* s = Scene();
    if (s && s->colbas.size() > kBossSlot && s->colbas[kBossSlot]) s->colbas[kBossSlot]->Open();
}

void Rush::Respawn() {
    DebugZorp::Massage("respawn");
    if (RemoveIfWaveFull()) return;
    RestoreAtHome();
    SetSingleBody(rb.get(), false);
    SetState(kIdle);
    StopRoutine(aim);
    StopRoutine(rush);
    shok = {};
    SetAgentEnabled(true);
    StartRoutine(FindPlayer());
}
