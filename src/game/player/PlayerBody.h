#pragma once
// The player character's human body: the form that walks the base and the farm. It pays coins
// into reception points and drops carried parts there, takes finished potions (one at a time),
// installs a carried potion in a slot of the transformation station, starts and finishes the
// transformation into the monster, has hit points that grow with the number of potions made,
// regenerates, is bitten by farm monsters, dies and is revived, and chops farm monsters.
//
// The body object is detached from the controller at start and follows it every frame.
// Cycles: carrying (empty -> SetColba -> carrying -> installed -> empty); reception visit
// (outside -> inside with the paying routine -> outside); transformation (free -> StartTransform,
// state 20 -> FinishAgonia -> monster -> back with state 21 -> FinishBackTransform -> free);
// chopping (idle -> contact -> StateBody 12 -> FinishHit -> idle, repeated while in contact);
// health (alive -> dead and paused -> revived, or death animation -> FinishDead at the start).
#include <vector>

#include "engine/core/Core.h"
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
class FarmMonster;
class ReceptionPoint;
class GameScene;

class PlayerBody : public engine::Component {
public:
    // Base maximum hit points and base damage of one chop.
    float maxHp = 100.f;
    float damag = 10.f;
    // Health bar (fill = curentHP / (maxHp + hpPercent)) and hit-point label.
    engine::Ref<engine::Image> hpBar;
    engine::Ref<engine::Text> hpText;
    // Seconds without damage before regeneration starts.
    float regenerateInterval = 5.f;
    engine::Ref<::Player> player;
    // The human body's animator: "state" (see Player) and "StateBody" (12 while chopping).
    engine::Ref<engine::Animator> animator;
    // Monster-part objects shown on the human body during the transformation.
    PlayerParts partsStatic;
    // A chop is in progress.
    bool hit = false;
    // Axe shown while chopping; pickaxe hidden whenever chopping starts or ends.
    engine::Ref<engine::GameObject> axe;
    engine::Ref<engine::GameObject> kirca;
    // Weapon trail.
    engine::Ref<engine::ParticleSystem> trail;
    // The farm monster being chopped.
    engine::Ref<FarmMonster> farmMonster;
    // Carried-potion objects, one per kind in the order Ant, Scorpoion, Crab, Bron.
    std::vector<engine::Ref<engine::GameObject>> colbas;
    // Effect created at the monster's hit place on each chop.
    engine::Prefab hitParticle;
    // Flying coin used when paying (a template with a Rigidbody and a Coin).
    engine::Prefab coin;
    // Raised each time a potion is taken (the potion slots show their pointers).
    engine::Event<> pickUp;
    // Reception point that may give a potion for a rewarded advertisement.
    engine::Ref<ReceptionPoint> RPoint;
    // Kinds of the potions used in the current transformation: the station's own list, kept by
    // reference (the station outlives every transformation of its level and clears the list on
    // Restart). Null before the first transformation.
    std::vector<ResType>* curTypeTransform = nullptr;
    // Set by Win; blocks Lose.
    bool winer = false;
    // A transformation has started and the body is not back yet.
    bool transformation = false;
    // The body stands in a reception point's volume.
    bool PointActive = false;
    // A potion is carried, and of which kind.
    bool pickUpColba = false;
    ResType colbaPickUpType = ResType::Null;
    // Current hit points; seconds since the last damage.
    float curentHP = 0.f;
    float fight = 0.f;
    // Hit points reached zero and no decision has come yet.
    bool isDead = false;
    // Bonuses from the saved MakeBottels: c div 10, c, c div 100.
    float damagPercent = 0.f;
    float hpPercent = 0.f;
    float regeneratePercent = 0.f;
    // The running coin-paying routine at a reception point.
    engine::RoutineHandle coinCorutineReception;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // --- Base visits and transformation ---
    // Takes a potion of `type` into the hands (ignored while one is carried).
    void SetColba(ResType type);
    // The reception panel's reward was granted: take the potion of RPoint.
    void GetRewardetPotion();
    // Called by the station with the kinds of the installed potions (its own list).
    void StartTransform(std::vector<ResType>& types);
    // Animation events of the transformation animations.
    void FinishAgonia();
    void H();
    void FinishBackTransform();
    // Clears `transformation`. No component calls it.
    void Rest();
    // Pays coins into a closed point, then (empty hands) hands over the carried parts.
    engine::Routine SetMoneyReception(engine::Ref<ReceptionPoint> point);

    // --- Health and farming ---
    // Listener of the saved MakeBottels.
    void AddBottle(int c);
    // A farm monster's bite.
    void SetDamage(float d);
    // Listener of the level's DeadResult: true = death accepted, false = revived.
    void Dead(bool b);
    // Animation events of the chop, the death and the end poses.
    void Bit();
    void FinishHit();
    void VeaponTrail();
    void VeaponTrailDeactive();
    void FinishDead();
    void Win();
    void Lose();

    // Maximum hit points: maxHp + hpPercent.
    float MaxHitPoints() const { return maxHp + hpPercent; }

private:
    void EnterStation(engine::Collider* other);
    void EnterReceptionPoint(engine::Collider* other);
    void EnterSlot(engine::Collider* other);
    void ExitReceptionPoint(engine::Collider* other);
    void ThrowCoin(ReceptionPoint& point);
    void WriteText();
    void WriteHp(float hp);
    void SetBarFill(float fill);
    void SetState(int state);
    void SetStateBody(int state);
    void SetWeapon(bool axeShown);
    void ShowDamageNumber(float d);
    void SubscribeDead();
    void UnsubscribeDead();
    static GameScene* Scene();

    // The level scene whose DeadResult carries the lifelong and the while-active subscription.
    engine::Ref<GameScene> lifelongScene_;
    engine::Ref<GameScene> activeScene_;
};
