/*
 * Carries an enemy through waiting, hits, stun, death and return, leaving the chase and the death
 * itself to overridden methods. FindPlayer turns nearness into a chase; HitWithMirrorPush takes
 * health, starts the knock-back, then stuns or kills; Shok leads back to the chase and MirrorPush
 * to the watch. These paths share curHp, moveToPlayer, shok and IsDestroy, which FindPlayer and
 * Shok read after waiting because death can come meanwhile. TakePlayerAndHome has to run first,
 * since distances, blows and the return home use player and StartPos.
 */
#include "game/monsters/DamagMonster.h"

#include <limits>

#include "engine/anim/Anim.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/app/GameC.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/util/FormatHelper.h"
#include "game/world/GameScene.h"
#include "game/world/Money.h"
#include "game/world/Plus.h"

using engine::Vector3;

namespace {
// Knock-back speed and the distance from the attacker at which it ends.
constexpr float kPushSpeed = 10.f;
constexpr float kPushRange = 3.f;
constexpr float kShockSeconds = 0.5f;
constexpr float kDeadParticleDelay = 2.f;
constexpr float kHideModelDelay = 3.f;
}  // namespace

// ---- Routines shared by every kind -------------------------------------------------------------

engine::Routine DamagMonster::MoveToPlayer() { co_return; }

engine::Routine DamagMonster::MoveToStartPosition() { co_return; }

// A player exactly at GoDistance already ends the wait.
engine::Routine DamagMonster::FindPlayer() {
    while (DistanceToPlayer() > GoDistance) co_await engine::NextFrame();
    if (!IsDestroy) moveToPlayer = StartRoutine(MoveToPlayer());
}

engine::Routine DamagMonster::Shok() {
    BeginShock();
    co_await engine::WaitSeconds(kShockSeconds);
    // A hit may have killed the enemy during the wait; pose and chase are then left alone, while
    // the effect below stops either way.
    if (!IsDestroy) {
        SetState(0);
        moveToPlayer = StartRoutine(MoveToPlayer());
    }
    StopRoutine(shok);
    if (ShockEffect) ShockEffect->Stop();
}

engine::Routine DamagMonster::MirrorPush(engine::Ref<engine::Transform> p) {
    if (!p) co_return;
    // The target lies as far behind the enemy as p is in front: with p at x = 0 and the enemy at x
    // = 2 it is x = 4, and the push ends near x = 3, where the distance reaches kPushRange. It is
    // fixed here, while the loop reads p's current position.
    Vector3 target = Position() + (Position() - p->position());
    target.y = Position().y;
    // p is tested on each pass because its object can be destroyed between frames.
    while (p && Vector3::Distance(Position(), p->position()) < kPushRange) {
        transform()->SetPosition(Vector3::MoveTowards(Position(), target, kPushSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
    StartRoutine(FindPlayer());
}

engine::Routine DamagMonster::DropMoneyAt(bool scatterDepth) {
    const Vector3 p = Position();
    const int a = engine::Random::Range(-1, 1);
    const int b = engine::Random::Range(-1, 1);
    const Vector3 at = scatterDepth ? Vector3{p.x + a, 0.f, p.z + b} : Vector3{p.x + a, static_cast<float>(b), p.z};
    if (DropMoneyInst) {
        engine::GameObject* drop = engine::Instantiate(DropMoneyInst, at, engine::Quaternion::identity());
        if (Money* money = drop->GetComponent<Money>()) money->DestroyMoney(DropCost);
    } else {
        engine::Log::Warning("DamagMonster '" + name() + "' has no coin drop template");
    }
    // The wait and the particle follow even when no coin bundle was created.
    co_await engine::WaitSeconds(kDeadParticleDelay);
    if (DeadParticle) DeadParticle->Play();
}

// Levels 11 to 19 still give 0; level 20 gives 1, and level 35 gives 25 / 10 = 2.
int DamagMonster::LevelFactor(int level) { return level <= 10 ? 0 : (level - 10) / 10; }

// ---- Start and the player ----------------------------------------------------------------------

GameScene* DamagMonster::Scene() {
    GameC* c = GameC::Instance();
    return c ? c->GameScene.get() : nullptr;
}

// Changes Damag in place, so it must run once per enemy: at level 25 the factor is 1 and a Damag
// of 10 becomes 20, but a second call would make it 40.
void DamagMonster::ApplyLevelFactor() {
    const int k = LevelFactor(SLS::Data().Game.Level.Value());
    Damag = Damag + static_cast<float>(k) * Damag;
}

void DamagMonster::TakePlayerAndHome() {
    if (GameScene* s = Scene()) player = s->Player;
    StartPos = Position();
}

Vector3 DamagMonster::Position() const { return transform()->position(); }

// Falls back to the enemy's own position, so a destination taken from it without a player keeps
// the agent in place.
Vector3 DamagMonster::PlayerPosition() const { return player ? player->transform()->position() : Position(); }

// A missing player counts as infinitely far, so range tests fail instead of passing at distance 0.
float DamagMonster::DistanceToPlayer() const {
    const ::Player* p = player.get();
    if (!p) return std::numeric_limits<float>::infinity();
    return Vector3::Distance(Position(), p->transform()->position());
}

bool DamagMonster::PlayerIsDead() const { return player && player->IsDead; }

void DamagMonster::HurtPlayer() {
    if (player && player->ModelMonster) player->ModelMonster->SetDamage(Damag);
}

// ---- Animation and navigation ------------------------------------------------------------------

void DamagMonster::SetState(int value) {
    if (animator) animator->SetInteger(stateParameter, value);
}

bool DamagMonster::AgentReady() const { return Agent && Agent->isActiveAndEnabled(); }

void DamagMonster::SetAgentStopped(bool stopped) {
    if (AgentReady()) Agent->isStopped = stopped;
}

void DamagMonster::SetAgentDestination(Vector3 target) {
    if (AgentReady()) Agent->SetDestination(target);
}

void DamagMonster::HaltAgent() { SetAgentDestination(Position()); }

// Tests only Agent: AgentReady is false for a disabled agent, which could then never be enabled
// through this method.
void DamagMonster::SetAgentEnabled(bool on) {
    if (Agent) Agent->SetEnabled(on);
}

bool DamagMonster::PathToPlayerFound() {
    if (!AgentReady()) return false;
    return Agent->CalculatePath(PlayerPosition(), path_) && path_.status != engine::NavMeshPathStatus::PathInvalid;
}

void DamagMonster::StopHeld(const engine::RoutineHandle& h) {
    if (h) engine::Engine::Current().StopRoutine(h.id());
}

// ---- Hits --------------------------------------------------------------------------------------

void DamagMonster::TakeHealth(float damag, bool numberFlag) {
    // Health and bar change before the scene is needed, so a missing scene costs only the number.
    // With Hp at 40, a hit of 15 on full health leaves 25 and a fill of 0.625.
    curHp -= damag;
    SetBarFill(curHp / Hp);
    GameScene* s = Scene();
    if (!s || !s->PlusEnemy) return;
    const Vector3 at = HpBar ? HpBar->transform()->position() : Position();
    engine::GameObject* number = engine::Instantiate(s->PlusEnemy, at, engine::Quaternion::identity());
    if (Plus* plus = number->GetComponent<Plus>()) plus->StartMove(FormatHelper::FormatValue(damag, ""), numberFlag);
}

void DamagMonster::HitWithMirrorPush(float damag, Vector3 dir, bool numberFlag) {
    TakeHealth(damag, numberFlag);
    StartRoutine(Push(player ? player->transform() : nullptr));
    // Tested after the number and the push, so a dead body still reacts to hits but is not stunned
    // or killed again.
    if (IsDestroy) return;
    if (curHp > 0.f) {
        // Ends the old chase so that it does not run beside the one Shok starts. A resistant enemy
        // gets no Shok; its chase returns through the watch that ends MirrorPush.
        StopHeld(moveToPlayer);
        if (ShockEffect) ShockEffect->Play();
        if (!ShockResist) shok = StartRoutine(Shok());
        return;
    }
    Kill(dir);
}

void DamagMonster::SetBarFill(float fill) {
    if (HpBar) HpBar->SetFillAmount(fill);
}

// ---- Death and return --------------------------------------------------------------------------

void DamagMonster::CountDeath() {
    GameScene* s = Scene();
    if (s) s->MonstersOnScene -= 1;
    if (HpBarPanel) HpBarPanel->SetActive(false);
    // Called after the decrement, so the scene's count no longer includes this enemy.
    if (s) s->MinusMonster(Boss);
}

// The two timers run independently: with RespTime at 5, the model hides at 3 s and Respawn comes
// at 5 s.
void DamagMonster::ScheduleReturn(bool respawnFirst) {
    auto hide = [this] { Invoke("HideMR", kHideModelDelay, [this] { HideMR(); }); };
    auto back = [this] { Invoke("Respawn", RespTime, [this] { Respawn(); }); };
    if (respawnFirst) {
        back();
        hide();
    } else {
        hide();
        back();
    }
}

// With lostMonster at 4, an enemy finding 4 on the scene is destroyed, while one finding 3 takes
// the fourth place. A missing scene also removes it. On true the caller must abandon the respawn.
bool DamagMonster::RemoveIfWaveFull() {
    GameScene* s = Scene();
    // An enemy whose wave is switched off (its object is on its way out) is not the current
    // wave's: counting it there would hold a place no enemy fills, and the wave could never end.
    if (!s || !gameObject()->activeInHierarchy() || s->MonstersOnScene >= s->lostMonster) {
        engine::Destroy(gameObject());
        return true;
    }
    s->MonstersOnScene += 1;
    return false;
}

// Animation, agent, layers and routines are not touched here and stay with the caller.
void DamagMonster::RestoreAtHome() {
    if (HpBarPanel) HpBarPanel->SetActive(true);
    transform()->SetPosition(StartPos);
    transform()->SetRotation(engine::Quaternion::identity());
    ShowModel(true);
    curHp = Hp;
    SetBarFill(curHp / Hp);
    IsDestroy = false;
}

void DamagMonster::ShowModel(bool on) {
    for (auto& part : mrs)
        if (part) part->SetActive(on);
}

void DamagMonster::SetRagdoll(const std::vector<engine::Ref<engine::Rigidbody>>& bodies, bool dead, Vector3 force) {
    for (auto& rb : bodies) {
        if (!rb) continue;
        // Must precede AddForce, because a kinematic body ignores forces.
        rb->isKinematic = !dead;
        SetLayer(rb->gameObject(), dead ? "DeadEnemy" : "Default");
        if (dead) rb->AddForce(force);
    }
}

void DamagMonster::SetSingleBody(engine::Rigidbody* rb, bool dead) {
    if (rb) rb->isKinematic = !dead;
    SetLayer(gameObject(), dead ? "DeadEnemy" : "Default");
    if (auto* own = GetComponent<engine::Collider>()) own->isTrigger = !dead;
}

// NameToLayer gives a negative number for an unknown name; the object then keeps its layer.
void DamagMonster::SetLayer(engine::GameObject* go, const char* layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (go && layer >= 0) go->layer = layer;
}

void DamagMonster::ReportUnsupported(const char* event) const {
    engine::Log::Error(std::string(event) + " is not implemented for the melee enemy '" + name() + "'");
}
