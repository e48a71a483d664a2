#pragma once
// The farm monster's behaviour, shared by every farm kind. It waits at home until the character
// comes within GoDistance, chases it, bites when within 1.5 (the bite hurts within 2.5), staggers
// for 1.5 s on a chop that does not kill, gives up and walks home when the character cannot be
// reached or runs off, and on death drops its parts and comes back home after RespTime once the
// level allows spawning.
//
// Routines: FindPlayer (waiting) -> MoveToPlayer (chasing) -> Bit/FinishBit -> MoveToPlayer ...;
// MoveToPlayer -> MoveToStartPosition (returning) -> FindPlayer; Shok on a hit; Respawn on death.
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshPath.h"
#include "game/monsters/FarmMonster.h"

class Player;
class GameScene;

class Ant : public FarmMonster {
public:
    // The controller, taken from the level scene at start.
    engine::Ref<::Player> player;
    // Current hit points.
    float curHp = 0.f;
    // The chase routine last started, and the stagger routine last started.
    engine::RoutineHandle moveToPlayer;
    engine::RoutineHandle shock;
    // The visible model parts, hidden some time after death.
    std::vector<engine::Ref<engine::GameObject>> mrs;

    void Awake() override;
    void Start() override;

    void Bit() override;
    void FinishBit() override;
    void SetDamag(float damag) override;
    engine::Routine Respawn() override;
    void HideMR() override;

    engine::Routine FindPlayer();
    engine::Routine MoveToPlayer();
    engine::Routine Shok();
    engine::Routine MoveToStartPosition();

private:
    // The chase's path checks, in one list kept from check to check.
    engine::NavMeshPath path_ = engine::NavMeshPath::WithRoom();
    static ::Player* LevelPlayer();
    void SetState(int state);
    float DistanceToPlayer() const;
    engine::Vector3 PlayerPosition() const;
    bool PlayerIsDead() const;
    void SetAgentStopped(bool stopped);
    void SetBarFill(float fill);
    void ShowDamage(float d);
    void Die();
    void DropParts();
};
