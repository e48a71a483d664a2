#include "game/monsters/Rush.h"

#include <algorithm>

#include "engine/anim/Anim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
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
        const Vector3 next = Vector3::MoveTowards(Position(), spot, kDashSpeed * engine::Time::deltaTime());
        const float step = Vector3::Distance(Position(), next);
        // (A paused game moves nothing and looks nowhere.)
        const float room = step > 0.f ? RoomAhead((next - Position()).normalized(), step) : step;
        if (room < step) {
            // A wall or a closed door: the run ends against it.
            transform()->SetPosition(Vector3::MoveTowards(Position(), next, room));
            break;
        }
        transform()->SetPosition(next);
        co_await engine::NextFrame();
    }
    EndDash();
}

Rush::Rush() {
    // More colliders than one short ray crosses in the arena.
    constexpr size_t kRoomHits = 16;
    roomHits_.reserve(kRoomHits);
}

float Rush::RoomAhead(Vector3 direction, float step) const {
    // The ray runs at the body's middle, as far as the step plus the body's half width.
    Vector3 middle = Position();
    float halfWidth = kDefaultHalfWidth;
    if (const auto* body = GetComponent<engine::Collider>()) {
        const engine::Collider::Bounds b = body->bounds();
        middle.y = b.center().y;
        halfWidth = 0.5f * std::min(b.size().x, b.size().z);
    }
    engine::Physics::RaycastAll(middle, direction, roomHits_, step + halfWidth, engine::Physics::DefaultRaycastLayers,
                                engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : roomHits_)
        if (Blocks(*hit.collider)) return std::max(0.f, hit.distance - halfWidth);
    return step;
}

bool Rush::Blocks(const engine::Collider& c) {
    // The player is met by the contact rule, not stopped short of; enemies (this one included)
    // are passed as the run always did; loose bodies (coins, a fallen ragdoll) are pushed aside.
    if (c.GetComponentInParent<::Player>() || c.GetComponentInParent<PlayerBodyMonster>() || c.GetComponentInParent<DamagMonster>())
        return false;
    const engine::Rigidbody* rb = c.attachedRigidbody();
    return !rb || rb->isKinematic;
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
