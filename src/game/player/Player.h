#pragma once
// The player character's controller, on its root object. It turns the joystick into the rigid
// body's velocity and heading, keeps the character on the ground, remembers the start point in the
// base, points the way to the next tutorial goal, tracks the farm monster and the arena enemy the
// character touches, and swaps the two bodies hanging under it: the human body (PlayerBody) and
// the monster body (PlayerBodyMonster). It owns no hit points and deals no damage.
//
// Exactly one body object is active at a time; FinishTransform is the only place that swaps them.
// Movement runs only while the level's EndGame, IsDead and Stop are all false.
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "game/save/GameTypes.h"

namespace engine {
class Animator;
class Rigidbody;
class Joystick;
class Collider;
}  // namespace engine

class PlayerBody;
class PlayerBodyMonster;
class FarmMonster;
class DamagMonster;
class Arrow;
class GameScene;

class Player : public engine::Component {
public:
    // The animator of the body currently shown (each body writes its own here when it becomes
    // active). Integer parameter "state": 0 idle, 1 running, 2 victory, 3 defeat,
    // 20 / 21 transformation to monster / back to human, 66 death; trigger "Reset".
    engine::Ref<engine::Animator> animator;
    // The human body and the monster body.
    engine::Ref<PlayerBody> Model;
    engine::Ref<PlayerBodyMonster> ModelMonster;
    // Origin of the downward ground ray; must lie within 10 units above the walkable ground.
    engine::Ref<engine::Transform> GroundPoint;
    // Maximum turning rate, degrees per second.
    float rotateSpeed = 360.f;
    // Velocity per unit of joystick deflection, units per second.
    float speed = 5.f;
    // Effect spawned where the character leaves when it is moved to the arena.
    engine::Prefab Teleport;
    // Current tutorial goal; while set, the pointers are shown.
    engine::Ref<engine::Transform> target;
    // The HUD's screen-edge pointer (taken from the UI root at start).
    engine::Ref<::Arrow> arrow;
    // A pointer object in the world that turns to face the goal.
    engine::Ref<engine::GameObject> arrowBig;
    // Where the character is placed in the arena.
    engine::Ref<engine::Transform> StartArenaPosition;
    // The farm monster / arena enemy whose collider the character touches: the first one touched
    // stays held until it leaves the trigger volume (its death does not clear it).
    engine::Ref<FarmMonster> farmMonster;
    engine::Ref<DamagMonster> damagMonster;
    // Blocks movement input like Stop. Nothing in the game sets it.
    bool Winer = false;
    // The human body as farm monsters and the station see it (the same object as Model).
    engine::Ref<PlayerBody> Body;
    // Taken from the application controller at start.
    engine::Ref<engine::Joystick> joystick;
    // The character's rigid body, found on this object at start.
    engine::Ref<engine::Rigidbody> rb;
    // Position after the first ground snap: the return point in the base.
    engine::Vector3 startPos{};
    // While true the rigid body is kinematic and joystick input is ignored (attacks,
    // transformation, death, camera tours).
    bool Stop = false;
    // True from the monster body's death until the human body has finished turning back.
    bool IsDead = false;

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Movement step (called from Update).
    void AddDirection();
    // Ground ray and snap: true when ground was found within 10 units below GroundPoint.
    bool GroundDetector();
    // Defeat pose (state 3).
    void Lose();
    // Victory pose: kinematic, state 2.
    void Win();
    // Swaps the visible body: human -> monster built from `types`, or monster -> human.
    void FinishTransform(const std::vector<ResType>& types);
    // Back to the start point; the arena door closes and the farm door opens.
    void MoveToStart();
    // Teleports into the arena; with `back` the monster form ends and the character returns to
    // the base start.
    void SwichArena(bool back);
    // A push from a charging enemy: the body becomes dynamic and gets `dir` as a force.
    void Push(engine::Vector3 dir);

private:
    void TurnTowardsOpponent();
    void FollowTarget();
    void ChooseTarget();
    void HidePointers();
    void SetAnimState(int state);
    int AnimState() const;
    static void ShowMassage(std::string_view text);
    static GameScene* Scene();
};
