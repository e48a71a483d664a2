#pragma once
// What the human body and the controller see of a farm monster: its hit place, whether it is dead,
// and the chop that hurts it. All four farm kinds (Ant, Scorpoion, Crab, Bron) share one behaviour
// (Ant); they differ only in the values set on each monster and in the part they drop.
#include "engine/core/Core.h"

namespace engine {
class NavMeshAgent;
class Animator;
class ParticleSystem;
class Image;
}  // namespace engine

class FarmMonster : public engine::Component {
public:
    // Moves the monster over the navigation mesh.
    engine::Ref<engine::NavMeshAgent> Agent;
    // Integer parameter "State": 0 idle, 1 chasing, 2 bite, 3 death, 4 stagger.
    engine::Ref<engine::Animator> animator;
    // Detection and leash radius, in world units.
    float GoDistance = 0.f;
    // Maximum hit points (must be greater than 0).
    float Hp = 1.f;
    // Damage of one bite.
    float Damag = 0.f;
    // Seconds from death to return.
    float RespTime = 0.f;
    // Played at death.
    engine::Ref<engine::ParticleSystem> DeadParticles;
    // The health-bar panel above the monster.
    engine::Ref<engine::GameObject> HpBarPanel;
    // The part dropped at death (a template carrying a FarmPart and a Rigidbody).
    engine::Prefab DropPart;
    // Parts dropped per death.
    int DropCount = 0;
    // Where hit effects are created.
    engine::Ref<engine::Transform> HitPlace;
    // Home point, taken at start.
    engine::Vector3 StartPos{};
    // The health bar's fill image.
    engine::Ref<engine::Image> HpBar;
    // True from death until return.
    bool IsDestroy = false;

    // Starts the bite animation.
    virtual void Bit() = 0;
    // The bite animation's event: hurts the character when it is close.
    virtual void FinishBit() = 0;
    // A chop of `damag` hit points landed.
    virtual void SetDamag(float damag) = 0;
    // Return after death, once the respawn time has passed and the level allows spawning.
    virtual engine::Routine Respawn() = 0;
    // Hides the model some time after death.
    virtual void HideMR() = 0;
};
