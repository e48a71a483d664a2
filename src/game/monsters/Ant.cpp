#include "game/monsters/Ant.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/save/GameData.h"
#include "game/util/FormatHelper.h"
#include "game/world/GameScene.h"
#include "game/world/Plus.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kBiteStart = 1.5f;  // a chase ends and the bite starts this close
constexpr float kBiteReach = 2.5f;  // the bite hurts this close
constexpr float kChaseDelay = 0.1f;
constexpr float kRepathInterval = 1.f;
constexpr float kHomeTolerance = 0.3f;
constexpr float kStaggerTime = 1.5f;
constexpr float kHideDelay = 3.f;
constexpr float kDropLift = 300.f;
constexpr int kLastKillStep = 4;  // kills advance the tutorial up to step 5

enum AntState { Idle = 0, Running = 1, Biting = 2, Dying = 3, Staggered = 4 };
}  // namespace

void Ant::Awake() {
    if (animator) animator->On("FinishBit", this, [this] { FinishBit(); });
}

void Ant::Start() {
    curHp = Hp;
    player = LevelPlayer();
    StartPos = transform()->position();
    StartRoutine(FindPlayer());
}

// ---- Routines ---------------------------------------------------------------------------------

Routine Ant::FindPlayer() {
    // Exactly at GoDistance counts as near. A dead monster stops waiting: Respawn starts the one
    // waiting routine of its next life.
    for (;;) {
        if (IsDestroy) co_return;
        // The controller registers with the level when it starts, which may be after this
        // monster started: look again until it is there.
        if (!player) player = LevelPlayer();
        if (DistanceToPlayer() <= GoDistance) break;
        co_await NextFrame();
    }
    moveToPlayer = StartRoutine(MoveToPlayer());
}

Routine Ant::MoveToPlayer() {
    co_await WaitSeconds(kChaseDelay);
    SetAgentStopped(false);
    SetState(Running);
    float timer = 0.f;
    while (DistanceToPlayer() > kBiteStart && !IsDestroy && !PlayerIsDead()) {
        if (Agent) Agent->SetDestination(PlayerPosition());
        timer += Time::deltaTime();
        if (timer >= kRepathInterval) {
            timer = 0.f;
            const bool found = Agent && Agent->CalculatePath(PlayerPosition(), path_);
            if (!found || DistanceToPlayer() > GoDistance) {
                // Give up: the stored chase stops, and so does this one even when a later chase
                // holds the handle, so no chase keeps steering against the walk home.
                StopRoutine(moveToPlayer);
                StartRoutine(MoveToStartPosition());
                co_return;
            }
        }
        co_await NextFrame();
    }
    SetAgentStopped(true);
    if (!IsDestroy) Bit();
}

Routine Ant::Shok() {
    SetState(Staggered);
    co_await WaitSeconds(kStaggerTime);
    if (IsDestroy) co_return;
    SetState(Idle);
    moveToPlayer = StartRoutine(MoveToPlayer());
}

Routine Ant::MoveToStartPosition() {
    while (Vector3::Distance(transform()->position(), StartPos) > kHomeTolerance && !IsDestroy) {
        if (Agent) Agent->SetDestination(StartPos);
        co_await NextFrame();
    }
    // A monster killed on its way home keeps its death pose; Respawn brings it back to waiting.
    if (IsDestroy) co_return;
    SetState(Idle);
    SetAgentStopped(true);
    StartRoutine(FindPlayer());
}

Routine Ant::Respawn() {
    float timer = 0.f;
    auto canSpawn = [] {
        GameScene* scene = WorldLinks::Scene();
        return scene && scene->CanSpawn;
    };
    while (timer < RespTime || !canSpawn()) {
        timer += Time::deltaTime();
        co_await NextFrame();
    }
    gameObject()->layer = LayerMask::NameToLayer("Default");
    if (HpBarPanel) HpBarPanel->SetActive(true);
    SetState(Idle);
    IsDestroy = false;
    curHp = Hp;
    SetBarFill(1.f);
    if (Agent && Agent->isActiveAndEnabled()) Agent->Warp(StartPos);
    else transform()->SetPosition(StartPos);
    for (auto& mr : mrs)
        if (mr) mr->SetActive(true);
    StartRoutine(FindPlayer());
}

// ---- Bite and damage -------------------------------------------------------------------------

void Ant::Bit() { SetState(Biting); }

void Ant::FinishBit() {
    if (IsDestroy) return;  // a dead monster never bites
    if (DistanceToPlayer() < kBiteReach && player && player->Body) player->Body->SetDamage(Damag);
    moveToPlayer = StartRoutine(MoveToPlayer());
}

void Ant::SetDamag(float d) {
    // A dead monster takes no more chops: a second death would drop its parts twice.
    if (IsDestroy) return;
    curHp -= d;
    SetBarFill(curHp / Hp);
    ShowDamage(d);
    if (Agent) Agent->SetDestination(transform()->position());
    if (curHp <= 0.f) Die();
    else shock = StartRoutine(Shok());
}

void Ant::Die() {
    if (shock.Running()) StopRoutine(shock);
    IsDestroy = true;
    if (HpBarPanel) HpBarPanel->SetActive(false);
    gameObject()->layer = LayerMask::NameToLayer("DeadEnemy");
    SetState(Dying);
    if (DeadParticles) DeadParticles->Play();
    StartRoutine(Respawn());
    Invoke("HideMR", kHideDelay, [this] { HideMR(); });
    auto& step = WorldLinks::Game().TutorialStep;
    if (step.Value() <= kLastKillStep) step.SetValue(step.Value() + 1);
    DropParts();
}

void Ant::DropParts() {
    for (int i = 0; i < DropCount; ++i) {
        GameObject* part = DropPart ? Instantiate(DropPart, transform()->position(), Quaternion::identity()) : nullptr;
        const float a = static_cast<float>(Random::Range(-100, 100));
        const float b = static_cast<float>(Random::Range(-100, 100));
        const float c = static_cast<float>(Random::Range(-100, 100));
        const float d = static_cast<float>(Random::Range(-100, 100));
        const float e = static_cast<float>(Random::Range(-100, 100));
        if (!part) continue;
        if (auto* rb = part->GetComponent<Rigidbody>()) {
            rb->AddForce(Vector3(a, kDropLift, b));
            rb->AddTorque(Vector3(c, d, e));
        }
    }
}

void Ant::HideMR() {
    SetState(Idle);
    for (auto& mr : mrs)
        if (mr) mr->SetActive(false);
}

// ---- Helpers ---------------------------------------------------------------------------------

void Ant::SetState(int state) {
    if (animator) animator->SetInteger("State", state);
}

Player* Ant::LevelPlayer() {
    GameScene* scene = WorldLinks::Scene();
    return scene ? scene->Player.get() : nullptr;
}

Vector3 Ant::PlayerPosition() const { return player ? player->transform()->position() : transform()->position(); }

float Ant::DistanceToPlayer() const {
    const ::Player* p = player.get();
    if (!p) return std::numeric_limits<float>::infinity();
    return Vector3::Distance(transform()->position(), p->transform()->position());
}

bool Ant::PlayerIsDead() const { return player && player->IsDead; }

void Ant::SetAgentStopped(bool stopped) {
    if (Agent) Agent->isStopped = stopped;
}

void Ant::SetBarFill(float fill) {
    if (HpBar) HpBar->SetFillAmount(fill);
}

void Ant::ShowDamage(float d) {
    GameScene* scene = WorldLinks::Scene();
    if (!scene || !scene->PlusEnemy) return;
    const Vector3 at = HpBar ? HpBar->transform()->position() : transform()->position();
    GameObject* number = Instantiate(scene->PlusEnemy, at, Quaternion::identity());
    if (auto* plus = number ? number->GetComponent<Plus>() : nullptr) plus->StartMove(FormatHelper::FormatValue(d, ""), true);
}
