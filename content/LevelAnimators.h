#pragma once
// The animator controllers of the default level, as data: which parameter values select which
// clip, how long each clip plays, and the animation events the game listens for.
//
// The engine plays one state at a time, so actions that must run to their end (the human body's
// chop, an enemy's attack) are guarded: the other states are entered only while the action's
// parameter no longer asks for it, and the action's events all lie inside its clip. Attacks that
// the game may ask for again before their clip ends (a bite repeated at once) loop, so their
// event comes again on every pass.
#include <memory>

#include "engine/anim/AnimatorController.h"

class LevelAnimators {
public:
    using Controller = std::shared_ptr<const engine::AnimatorController>;

    // Clip lengths and event times, in seconds.
    static constexpr float kChop = 0.6f;            // VeaponTrail, Bit, VeaponTrailDeactive, FinishHit
    static constexpr float kChopImpact = 0.3f;
    static constexpr float kTransform = 1.6f;       // FinishAgonia at the end
    static constexpr float kBackTransform = 1.0f;   // FinishBackTransform at the end
    static constexpr float kHumanDeath = 1.5f;      // FinishDead at the end
    static constexpr float kMonsterAttack = 0.55f;  // Bit, then FinishHitMonster
    static constexpr float kMonsterImpact = 0.25f;
    static constexpr float kMonsterDeath = 1.5f;    // FinishDie at the end
    static constexpr float kFarmBite = 0.8f;        // FinishBit, looping
    static constexpr float kFarmBiteImpact = 0.5f;
    static constexpr float kMeleeAttack = 0.9f;     // FinishBit, looping
    static constexpr float kMeleeImpact = 0.6f;
    static constexpr float kShot = 1.4f;            // StartAim, FinishAim, Bit, FinishBit
    static constexpr float kWindUp = 1.2f;          // StartAim at once; the wind-up itself is timed by code
    static constexpr float kChestOpen = 0.8f;       // Open at the end
    static constexpr float kBoxOpen = 0.8f;         // FinishOpen at the end
    static constexpr float kDoorMove = 0.5f;

    // The player's bodies: "state" and "StateBody" (see Player, PlayerBody, PlayerBodyMonster).
    static Controller HumanBody();
    static Controller MonsterBody();
    // Farm monsters: "State" 0 idle, 1 run, 2 bite, 3 death, 4 stagger.
    static Controller FarmMonster();
    // Melee enemies: "State"; the ragdoll kind has no death clip, the other dies with "State" 3
    // and staggers with 4.
    static Controller Melee();
    static Controller MeleeNoRagdoll();
    // Shooters: "state" 0 idle, 1 move, 2 aim and shoot, 3 stunned, 4 dead.
    static Controller Shooter();
    // The charger: as the shooters, with the wind-up in "state" 2 and the dash in 5, played at
    // the float "speed".
    static Controller Charger();
    // Base objects.
    // Doors: "state" 1 open, 2 closed; the farm door starts open, the arena door closed.
    static Controller Door(bool startsOpen);
    static Controller Station();       // "State" 1 opened, 2 reset
    static Controller Slot();          // "State" 1 open
    static Controller StartButton();   // "State" 1 pressed, 0 released
    static Controller Chest();         // "State" 1 opening (Open), 0 closed
    static Controller ResourceBox();   // "State" 1 opening (FinishOpen), 0 closed
    static Controller PiggyBank();     // "State" 0 closed
};
