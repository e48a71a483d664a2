#pragma once
// What the player's bodies and the level see of an arena enemy, and the part every enemy kind
// shares: the level factor on Damag, the idle watch FindPlayer, the stun Shok, the knock-back in
// its mirror form, the coin drop, the health bar and damage number, the death bookkeeping with
// the level scene and the respawn rule (an enemy whose wave already has enough enemies on the
// field, or whose wave is switched off, removes itself instead of coming back).
//
// Kinds: Melle and MelleNoRegdoll (melee), ShootNoRegdoll, SubmachineGunner and Rush (ranged,
// through RangedMonster). Each kind writes its own chase, return home, blow and death; the hooks
// below let the shared routines call them.
//
// A dead enemy (IsDestroy) never starts a chase and never leaves its death pose: the routines that
// may still be running when it dies (a knock-back, a return home) end quietly instead.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class NavMeshAgent;
class Animator;
class ParticleSystem;
class Image;
class Rigidbody;
}  // namespace engine

class GameScene;
class Player;

class DamagMonster : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> Agent;
    engine::Ref<engine::Animator> animator;
    // Aggro and leash radius.
    float GoDistance = 0.f;
    // Maximum health.
    float Hp = 1.f;
    // Damage of one blow or bullet (multiplied by the level factor at start).
    float Damag = 0.f;
    // Seconds from death to the Respawn call.
    float RespTime = 0.f;
    // Muzzle points and projectile template (an EnemyBullet).
    std::vector<engine::Ref<engine::Transform>> ShootPos;
    engine::Prefab Bullet;
    // Chase speed of the ranged and charging kinds.
    float MoveSpeed = 0.f;
    // The coin bundle dropped at death (a Money) and its worth.
    engine::Prefab DropMoneyInst;
    int DropCost = 0;
    engine::Ref<engine::GameObject> HpBarPanel;
    // Played 2 s after death.
    engine::Ref<engine::ParticleSystem> DeadParticle;
    // The visible model parts.
    std::vector<engine::Ref<engine::GameObject>> mrs;
    // Where an attacker shows its hit particle.
    engine::Ref<engine::Transform> HitPlace;
    engine::Ref<engine::ParticleSystem> ShockEffect;
    // Hits never stun.
    bool ShockResist = false;
    // Melee reach, and the blow's reach of the no-ragdoll melee kind.
    float MoveAndBit = 2.f;
    float HitDistance = 2.5f;
    // Passed to GameScene::MinusMonster at death.
    bool Boss = false;
    // Home, taken at start.
    engine::Vector3 StartPos{};
    engine::Ref<engine::Image> HpBar;
    // True from death until respawn.
    bool IsDestroy = false;

    // Run-time state every kind keeps: the player (from the level scene at start), current
    // health, the chase routine last stored and the running stun (not empty while stunned).
    engine::Ref<::Player> player;
    float curHp = 0.f;
    engine::RoutineHandle moveToPlayer;
    engine::RoutineHandle shok;

    virtual void Bit() = 0;
    virtual void FinishBit() = 0;
    // A hit of `damag` health; `dir` is the force to throw the body with if the hit kills.
    virtual void SetDamag(float damag, engine::Vector3 dir) = 0;
    virtual void Respawn() = 0;
    virtual void HideMR() = 0;
    virtual engine::Routine DropMoney() = 0;
    virtual void StartAim() = 0;
    virtual void FinishAim() = 0;
    virtual engine::Routine Push(engine::Transform* p) = 0;

    // The chase and the return home of the kind (the shared routines start them).
    virtual engine::Routine MoveToPlayer();
    virtual engine::Routine MoveToStartPosition();
    // Idle watch: waits until the player is within GoDistance, then starts the chase and stores
    // it in moveToPlayer. A dead enemy's watch ends without a chase.
    engine::Routine FindPlayer();
    // Stun: the kind's opening (BeginShock), 0.5 s, then back to the chase if alive; clears shok.
    engine::Routine Shok();

    // Whole-number level factor: 0 up to level 10, then (level - 10) / 10 truncated.
    static int LevelFactor(int level);

protected:
    // The animator's integer parameter of this kind: "State" (melee) or "state" (ranged).
    std::string stateParameter = "State";

    // --- The shared routines' hooks ---
    // First step of Shok (pose and halt).
    virtual void BeginShock() {}
    // A killing hit on a living enemy (after health, number and push of SetDamag).
    virtual void Kill(engine::Vector3 /*dir*/) {}

    // --- Start and the player ---
    static GameScene* Scene();
    // Damag + k x Damag with k from the saved level.
    void ApplyLevelFactor();
    // player <- the level scene's player; StartPos <- the current position.
    void TakePlayerAndHome();
    engine::Vector3 Position() const;
    engine::Vector3 PlayerPosition() const;
    float DistanceToPlayer() const;
    bool PlayerIsDead() const;
    // The monster body takes a blow of Damag.
    void HurtPlayer();

    // --- Animation and navigation ---
    engine::NavMeshPath path_ = engine::NavMeshPath::WithRoom();  // the path checks', kept from check to check
    void SetState(int value);
    bool AgentReady() const;
    void SetAgentStopped(bool stopped);
    void SetAgentDestination(engine::Vector3 target);
    // Destination = own position: the agent halts where it stands.
    void HaltAgent();
    void SetAgentEnabled(bool on);
    // A path from the agent to the player exists (a partial path counts as found).
    bool PathToPlayerFound();
    // Stops the routine held in `h` but keeps the handle's value (a stopped run still counts as
    // held until its owner clears it).
    static void StopHeld(const engine::RoutineHandle& h);

    // --- Hits ---
    // curHp -= damag, the bar, and the damage number at the bar.
    void TakeHealth(float damag, bool numberFlag);
    // The hit of every kind but the no-ragdoll melee: health and number, mirror push from the
    // player, then a stun (unless resisted) or, for a living enemy at 0, Kill.
    void HitWithMirrorPush(float damag, engine::Vector3 dir, bool numberFlag);
    void SetBarFill(float fill);
    // Knock-back away from p to the mirrored point; ends by starting the idle watch.
    engine::Routine MirrorPush(engine::Ref<engine::Transform> p);
    // The coin bundle at (P.x + a, b, P.z), or with scatterDepth at (P.x + a, 0, P.z + b); a and b
    // drawn from {-1, 0}. The dead particle plays 2 s later.
    engine::Routine DropMoneyAt(bool scatterDepth);

    // --- Death and return ---
    // MonstersOnScene - 1, the bar panel hidden, MinusMonster(Boss).
    void CountDeath();
    // HideMR after 3 s and Respawn after RespTime (in the order given).
    void ScheduleReturn(bool respawnFirst);
    // The wave is full, or the enemy's wave is not on: the enemy removes itself (true). Otherwise
    // MonstersOnScene + 1 (false).
    bool RemoveIfWaveFull();
    // Bar panel shown, at StartPos with no rotation, model shown, full health, alive.
    void RestoreAtHome();
    void ShowModel(bool on);
    // Ragdoll bodies: dead = dynamic on "DeadEnemy" with the force; alive = kinematic on "Default".
    static void SetRagdoll(const std::vector<engine::Ref<engine::Rigidbody>>& bodies, bool dead, engine::Vector3 force);
    // The one body of a no-ragdoll kind and its own object's layer and collider: dead = dynamic
    // on "DeadEnemy", collider solid; alive = kinematic on "Default", collider a trigger.
    void SetSingleBody(engine::Rigidbody* rb, bool dead);
    static void SetLayer(engine::GameObject* go, const char* layerName);
    // An animation event this kind does not support (bad content): one error line, nothing else.
    void ReportUnsupported(const char* event) const;
};
