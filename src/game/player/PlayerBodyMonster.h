#pragma once
// The player character's monster body: built at each transformation from the kinds of the potions
// used (each potion shows its kind's part objects and adds its kind's booster), it fights arena
// enemies, takes their damage, regenerates, heals from hearts, dies, and hands back to the human
// body after a won stage or after death.
//
// Cycles: hidden (human form) -> ShowMonsterFinish and shown -> idle <-> attacking (hit, Stop,
// StateBody 11..14 -> Bit -> FinishHitMonster) -> 0.3 s cool-down (KostblLb) -> idle; hit points
// at 0 -> paused with the death panel -> revived (Dead(false)) or death accepted (Dead(true),
// state 66) -> FinishDie: human form at the start, stage reported lost.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/player/PlayerBooster.h"
#include "game/player/PlayerParts.h"
#include "game/save/GameTypes.h"

namespace engine {
class Animator;
class Image;
class Text;
class ParticleSystem;
class Collider;
}  // namespace engine

class Player;
class GameScene;

class PlayerBodyMonster : public engine::Component {
public:
    PlayerBodyMonster();

    // Seconds between contact attack checks, and the cool-down after an attack.
    static constexpr float kContactCheck = 0.2f;
    static constexpr float kCoolDown = 0.3f;
    // Push strength of every attack.
    static constexpr float kPushForce = 3000.f;

    // Maximum hit points and damage per enemy reached; the editor values are the base, raised by
    // boosters during a transformation.
    float maxHp = 100.f;
    float damag = 10.f;
    engine::Ref<engine::Image> hpBar;
    // Seconds without damage before regeneration starts.
    float regenerateInterval = 5.f;
    engine::Ref<engine::Text> hpText;
    engine::Ref<::Player> player;
    // "StateBody": 0 none, 11..14 attack of kind 1..4, 66 death; "state": 0 idle, 66 death.
    engine::Ref<engine::Animator> animator;
    PlayerParts partsStatic;
    // An attack is in progress or in its 0.3 s cool-down.
    bool hit = false;
    // Centre of the attack sphere, in front of the body.
    engine::Ref<engine::Transform> Forward;
    // Kinds available for attacks.
    std::vector<ResType> curTypeTransform;
    // Bonus per kind, indexed by the kind's value (entry 0 unused; at least 5 entries).
    std::vector<PlayerBooster> boosters;
    engine::Prefab hitParticle;
    engine::Ref<engine::ParticleSystem> particleAttakeOne;
    engine::Ref<engine::ParticleSystem> particleAttakeTwo;
    engine::Ref<engine::ParticleSystem> particleAttakeThree;
    engine::Ref<engine::ParticleSystem> particleAttakeFour;
    float curentHP = 0.f;
    // maxHp before the boosters of the current transformation.
    float baseMaxHp = 0.f;
    // Kind (ResType value) of the current attack.
    int curBit = 0;
    // Seconds since the last damage.
    float fight = 0.f;
    // damag before any boosters, taken once at Init.
    float baseDamag = 0.f;
    // Hit points reached zero and no decision has come yet.
    bool isDead = false;
    // Timer of the automatic attack check.
    float damagTime = 0.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;

    // Called once by the controller's start: base damage and full hit points.
    void Init();
    // Builds the monster from the potion kinds (called before the body is shown).
    void ShowMonsterFinish(const std::vector<ResType>& types);
    // Damage from arena enemies; true exactly when this call made the body die.
    bool SetDamage(float d);
    // A heart pickup touched the body.
    void Health(int heal);
    // Listener of the level's DeadResult while the body is active: true = death accepted.
    void Dead(bool b);
    // A won wave opened a new stage: back to the human body at the start point.
    void FinishWave();
    // The human body takes over.
    void Rest();
    // Animation events.
    void Bit();
    void FinishHitMonster();
    void FinishDie();
    void FinishAgonia();
    // Scheduled by the body itself 0.3 s after an attack: clears `hit`.
    void KostblLb();

private:
    // Picks one of curTypeTransform at random and starts its attack animation.
    void StartAttack();
    // Human form at the start point, statistics back to base, the controller dynamic again.
    void BackToHuman();
    void WriteText();
    void WriteText(const std::string& text);
    void SetBarFill(float fill);
    void SetStateBody(int value);
    void SetState(int value);
    // A floating number from one of the level's templates, 2 above the body.
    void ShowNumber(const engine::Prefab& tmpl, const std::string& text);
    void SetControllerKinematic(bool on);
    void ListenToEvents();
    static GameScene* Scene();

    // The level scene whose DeadResult this body listens to while it is active.
    engine::Ref<GameScene> listening_;
    engine::Ref<engine::Animator> eventsFrom_;
    // What an attack's sphere found, kept from attack to attack (room taken at Awake) so that an
    // attack allocates nothing.
    std::vector<engine::Collider*> found_;
    std::vector<engine::Ref<engine::Collider>> struck_;
    // The kinds handed to ShowMonsterFinish and to FinishTransform, copied here (room taken at
    // Awake) so that a transformation allocates nothing.
    std::vector<ResType> shownKinds_;
    std::vector<ResType> finishKinds_;
};
