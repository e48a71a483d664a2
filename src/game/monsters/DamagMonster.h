#pragma once
// Declared for its callers; behaviour lands with its own module work.
//
// What the player's bodies and the level see of an arena enemy: the contract every enemy kind
// implements (melee, shooting, charging).
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class NavMeshAgent;
class Animator;
class ParticleSystem;
class Image;
}  // namespace engine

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
    // Muzzle points and projectile template.
    std::vector<engine::Ref<engine::Transform>> ShootPos;
    engine::Prefab Bullet;
    // Chase speed of the ranged and charging kinds.
    float MoveSpeed = 0.f;
    // The coin bundle dropped at death and its worth.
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
};
