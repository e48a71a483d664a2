#pragma once
// The charger. It approaches like a shooter (range 8); its attack raises StartAim, which starts a
// wind-up instead of a timed shot: the float "speed" rises from 0 to 2 over about 1 s while it
// turns toward the player, then "state" 5 plays the dash: it remembers where the player stands,
// waits 2 s, and runs there at 15 units per second with its agent off. Touching the player during
// the run hurts once, throws the player with a force of 1000 and ends the run at once. The run
// also ends against the first solid thing in its way (a wall, a closed door): a charger never
// passes through them.
//
// The death of a boss charger unlocks the fourth potion slot; with `last` it sets the saved boss
// counter to -1. A charger killed mid-dash comes back at home with its agent on, neither stunned
// nor dashing.
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/monsters/RangedMonster.h"

namespace engine {
class Collider;
}  // namespace engine

class Rush : public RangedMonster {
public:
    // Dash speed, seconds the dash animation holds before the run, and the arrival tolerance.
    static constexpr float kDashSpeed = 15.f;
    static constexpr float kDashHold = 2.f;
    static constexpr float kDashArrival = 1.f;
    // Force the contact throws the player with.
    static constexpr float kContactPush = 1000.f;

    // The enemy's one rigid body: kinematic while alive.
    engine::Ref<engine::Rigidbody> rb;
    // The charger's death sets the saved boss counter to -1.
    bool last = false;
    // The running dash routine.
    engine::RoutineHandle rush;
    // The dash is under way: contact with the player hurts.
    bool rusher = false;

    void StartAim() override;
    void FinishAim() override;
    void Respawn() override;
    void OnTriggerEnter(engine::Collider* other) override;

    Rush();

    // The wind-up: "speed" rises by 2 per second; at 2 the dash starts.
    engine::Routine Aim() override;
    engine::Routine RushToPlayer();

protected:
    // "state" value of the dash.
    static constexpr int kDashing = 5;

    bool ChaseAfterAttack() const override { return !IsDestroy; }
    bool StopAimAfterAttack() const override { return false; }
    void Kill(engine::Vector3 dir) override;

private:
    // Half width of the body when it has no collider to measure.
    static constexpr float kDefaultHalfWidth = 0.4f;

    // How far the body can move along `direction`, up to `step`, before it touches a solid
    // collider that stops a run.
    float RoomAhead(engine::Vector3 direction, float step) const;
    static bool Blocks(const engine::Collider& c);
    // The rays' hits, kept from step to step of a run (room taken when the enemy is made).
    mutable std::vector<engine::RaycastHit> roomHits_;
    // Agent on and halted, the attack ended, the dash cleared.
    void EndDash();
    void UnlockRewards();
};
