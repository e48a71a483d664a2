/*
 * Runs the human form through trigger contacts, animation events and a per-frame update. A contact
 * decides what begins: the station starts a transformation, a reception point starts the paying
 * routine or gives a potion, a slot takes the potion, and a farm monster starts a chop. Animation
 * events then finish chops, transformations and deaths, with flags such as hit and Player::Stop
 * bridging the time in between. Health falls through SetDamage, which pauses the game at zero; the
 * level's DeadResult then either revives the body or starts the death that FinishDead completes.
 */
#include "game/player/PlayerBody.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/MenuUI.h"
#include "game/app/State.h"
#include "game/app/WinState.h"
#include "game/app/LoseState.h"
#include "game/monsters/FarmMonster.h"
#include "game/player/Player.h"
#include "game/save/GameData.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdsHelper.h"
#include "game/services/DebugZorp.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/LevelUI.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/SetDamag.h"
#include "game/util/Extensions.h"
#include "game/util/FormatHelper.h"
#include "game/world/CameraMover.h"
#include "game/world/Coin.h"
#include "game/world/ColbaPlace.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/Plus.h"
#include "game/world/ReceptionPanel.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/TransformationStation.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
// Equals the controller's height above the ground in Player, so the body's origin lands on the
// ground: hit at 1.2, controller at 1.9, body at 1.2.
constexpr float kBodyDrop = 0.7f;  // the body hangs this far below the controller's origin
constexpr float kNumberHeight = 2.f;
constexpr int kChopState = 12;
constexpr int kLockedSlotId = 3;  // the fourth slot, opened by a rewarded advertisement
constexpr float kPayInterval = 0.01f;
constexpr int kBigPayment = 10;
constexpr float kCoinForce = 100.f;
constexpr float kCoinLift = 7.f;
constexpr float kCoinScatter = 2.f;
constexpr float kCoinLife = 2.f;

enum BodyState { Idle = 0, ToMonster = 20, Dying = 66 };
}  // namespace

GameScene* PlayerBody::Scene() { return WorldLinks::Scene(); }

void PlayerBody::Awake() {
    if (!animator) return;
    animator->On("Bit", this, [this] { Bit(); });
    animator->On("FinishHit", this, [this] { FinishHit(); });
    animator->On("VeaponTrail", this, [this] { VeaponTrail(); });
    animator->On("VeaponTrailDeactive", this, [this] { VeaponTrailDeactive(); });
    animator->On("FinishDead", this, [this] { FinishDead(); });
    animator->On("Win", this, [this] { Win(); });
    animator->On("Lose", this, [this] { Lose(); });
    animator->On("FinishAgonia", this, [this] { FinishAgonia(); });
    animator->On("H", this, [this] { H(); });
    animator->On("FinishBackTransform", this, [this] { FinishBackTransform(); });
}

// ---- Lifecycle --------------------------------------------------------------------------------

void PlayerBody::Start() {
    // Once detached, the body no longer inherits the controller's movement, so Update copies the
    // pose across.
    transform()->SetParent(nullptr, true);
    GameData& game = WorldLinks::Game();
    const int made = game.MakeBottels.Value();
    // Worked with 125 potions and the default maxHp of 100: 225 hit points, 12 extra damage and 1
    // extra point per regenerating frame. The divisions are integer ones, so 9 potions add no
    // damage and 99 add no regeneration.
    hpPercent = static_cast<float>(made);
    curentHP = maxHp + hpPercent;
    WriteText();
    damagPercent = static_cast<float>(made / 10);
    regeneratePercent = static_cast<float>(made / 100);
    game.MakeBottels.OnValueChanged.Subscribe(this, &PlayerBody::AddBottle);
    // This subscription lasts the body's whole life, also while it is hidden in monster form.
    if (GameScene* scene = Scene()) {
        scene->DeadResult.Subscribe(this, &PlayerBody::Dead);
        // Kept so that OnDestroy unsubscribes from this same scene, whatever Scene() returns by
        // then.
        lifelongScene_ = scene;
    }
}

void PlayerBody::OnEnable() {
    if (player) player->animator = animator;
    if (MenuUI* ui = MenuUI::Instance(); ui && ui->LostMonsterPanel) ui->LostMonsterPanel->Hide();
    if (GameScene* scene = Scene()) {
        scene->DeadResult.Subscribe(this, &PlayerBody::Dead);
        activeScene_ = scene;
    }
}

void PlayerBody::OnDisable() {
    if (activeScene_) activeScene_->DeadResult.Unsubscribe(this, &PlayerBody::Dead);
    activeScene_.reset();
}

void PlayerBody::OnDestroy() {
    // The saved record outlives the level; its notification must not reach a destroyed body.
    // (When the save component went first, the record and its notification went with it.)
    if (SaveLoadSystem* save = SaveLoadSystem::Instance(); save && save->HasData())
        save->Data().Game.MakeBottels.OnValueChanged.Unsubscribe(this, &PlayerBody::AddBottle);
    if (lifelongScene_) lifelongScene_->DeadResult.Unsubscribe(this, &PlayerBody::Dead);
    lifelongScene_.reset();
}

void PlayerBody::Update() {
    if (player) {
        Transform* p = player->transform();
        Extensions::Place(transform(), p->position() - Vector3(0.f, kBodyDrop, 0.f), p->rotation());
    }
    const float dt = Time::deltaTime();
    // fight counts seconds since the last bite, so with the default interval healing begins after
    // 5 quiet seconds and goes on frame by frame until the maximum is reached.
    if (fight >= regenerateInterval && curentHP < MaxHitPoints()) {
        // One hit point per second plus the bonus once per frame; the last step may overshoot.
        curentHP += dt + regeneratePercent;
        WriteText();
        SetBarFill(curentHP / MaxHitPoints());
    }
    fight += dt;
}

// ---- Contacts ---------------------------------------------------------------------------------

void PlayerBody::OnTriggerEnter(Collider* other) {
    EnterStation(other);
    EnterReceptionPoint(other);
    EnterSlot(other);
}

void PlayerBody::EnterStation(Collider* other) {
    auto* station = WorldLinks::Carried<TransformationStation>(other);
    // The flag stays set until Player::FinishTransform brings the human body back, so touching the
    // station again cannot start a second transformation.
    if (station && !transformation) station->StartTransformation();
}

void PlayerBody::EnterReceptionPoint(Collider* other) {
    auto* point = WorldLinks::Carried<ReceptionPoint>(other);
    if (!point) return;
    // PointActive lets one visit start one paying routine; ExitReceptionPoint clears it. The
    // routine starts even at a point that is already open, where it goes straight to handing over
    // parts.
    if (!PointActive && point->isActive) {
        DebugZorp::Massage("st");
        PointActive = true;
        AdsHelper* ads = AdsHelper::Instance();
        if (!point->MakeDone && !pickUpColba && point->IsOpen && ads && ads->CanShowRewarded() &&
            !WorldLinks::Game().Tutor.Value())
            RPoint = point;
        coinCorutineReception = StartRoutine(SetMoneyReception(point));
    }
    // A ready potion is taken only with empty hands; otherwise it stays in the point (its arrow
    // still shown) until the body comes back without a potion.
    if (point->MakeDone && !pickUpColba) {
        SetColba(point->curentType);
        point->Rest();
    }
}

void PlayerBody::EnterSlot(Collider* other) {
    auto* slot = WorldLinks::Carried<ColbaPlaceHolder>(other);
    if (!slot) return;
    if (slot->isActive && slot->id == kLockedSlotId && !slot->IsOpen)
        if (MenuUI* ui = MenuUI::Instance(); ui && ui->ColbaPlace) ui->ColbaPlace->Show();
    if (!pickUpColba || slot->Full) return;
    // When the slot refuses the potion it stays in the hands, so the carrying state is cleared
    // after this check.
    if (!slot->SetColba(colbaPickUpType)) return;
    pickUpColba = false;
    for (auto& c : colbas)
        if (c) c->SetActive(false);
}

void PlayerBody::OnTriggerStay(Collider* other) {
    auto* monster = WorldLinks::Carried<FarmMonster>(other);
    // hit holds off a new chop until FinishHit; while contact lasts, the next stay callback then
    // starts another.
    if (!monster || monster->IsDestroy || hit) return;
    GameScene* scene = Scene();
    if ((scene && scene->EndGame) || (player && player->Stop)) return;
    SetWeapon(true);
    farmMonster = monster;
    hit = true;
    SetStateBody(kChopState);
}

void PlayerBody::OnTriggerExit(Collider* other) {
    if (auto* monster = WorldLinks::Carried<FarmMonster>(other); monster && farmMonster == monster) {
        SetStateBody(0);
        // Leaving sets StateBody to 0 mid-chop, so FinishHit may not come; clearing hit here keeps
        // the next contact from being ignored.
        hit = false;
        farmMonster.reset();
        if (axe) axe->SetActive(false);
        if (kirca) kirca->SetActive(false);
    }
    ExitReceptionPoint(other);
    if (auto* slot = WorldLinks::Carried<ColbaPlaceHolder>(other); slot && slot->id == kLockedSlotId)
        if (MenuUI* ui = MenuUI::Instance(); ui && ui->ColbaPlace) ui->ColbaPlace->Hide();
}

void PlayerBody::ExitReceptionPoint(Collider* other) {
    if (!WorldLinks::Carried<ReceptionPoint>(other)) return;
    PointActive = false;
    // Stopping between payments loses no coins, because the routine takes from the purse and
    // credits the point without waiting in between.
    if (coinCorutineReception) StopRoutine(coinCorutineReception);
    if (MenuUI* ui = MenuUI::Instance(); ui && ui->ReceptionPanel) ui->ReceptionPanel->Hide();
    // A reward granted after leaving then finds no point and gives nothing.
    RPoint.reset();
}

// ---- Paying at a reception point --------------------------------------------------------------

Routine PlayerBody::SetMoneyReception(Ref<ReceptionPoint> point) {
    auto& coins = WorldLinks::Game().Coins;
    while (point) {
        const int purse = coins.Value();
        if (purse < 1 || point->IsOpen) {
            // A payment of zero still makes the call that hands over the parts. It is skipped
            // while a potion is carried.
            if (!pickUpColba) point->AddResourses(0);
            co_return;
        }
        // While the point stays closed, a purse of 12 pays 10, 1 and 1, and the next pass ends at
        // zero. A purse of exactly 10 pays ten times 1, since the test is strictly greater.
        const int amount = purse > kBigPayment ? kBigPayment : 1;
        coins.SetValue(purse - amount);
        ThrowCoin(*point);
        point->AddResourses(amount);
        co_await WaitSeconds(kPayInterval);
    }
}

void PlayerBody::ThrowCoin(ReceptionPoint& point) {
    if (!coin) return;
    const Vector3 b = transform()->position();
    GameObject* flying = Instantiate(coin, b, Quaternion::identity());
    if (!flying) return;
    Destroy(flying, kCoinLife);
    const Vector3 p = point.transform()->position();
    const float r1 = Random::Range(-kCoinScatter, kCoinScatter);
    const float r2 = Random::Range(-kCoinScatter, kCoinScatter);
    auto* body = flying->GetComponent<Rigidbody>();
    // The force follows the offset to the point plus a lift: a level point 3 across and 4 ahead,
    // with no scatter, gives (3, 7, 4) times 100, or (300, 700, 400).
    if (body) body->AddForce(Vector3(p.x - b.x + r1, p.y - b.y + kCoinLift, p.z - b.z + r2) * kCoinForce);
    if (auto* c = flying->GetComponent<Coin>()) c->Fly(point.transform());
    const float t1 = static_cast<float>(Random::Range(-100, 100));
    const float t2 = static_cast<float>(Random::Range(-100, 100));
    const float t3 = static_cast<float>(Random::Range(-100, 100));
    if (body) body->AddTorque(Vector3(t1, t2, t3));
}

// ---- Potions ----------------------------------------------------------------------------------

void PlayerBody::SetColba(ResType type) {
    if (pickUpColba) return;
    const int kind = static_cast<int>(type);
    // Kinds 1 to 4 map to colbas 0 to 3. For another kind, or a list that is too short, nothing is
    // shown, yet the potion still counts as carried.
    if (kind >= 1 && kind <= 4 && kind - 1 < static_cast<int>(colbas.size()))
        if (auto& c = colbas[static_cast<size_t>(kind - 1)]) c->SetActive(true);
    pickUpColba = true;
    if (WorldLinks::Game().MakeBottels.Value() == 1) {
        WorldLinks::ShowMassage("将药水安装到机器");
        GameScene* scene = Scene();
        if (scene && scene->Camera) scene->Camera->ShowObject(scene->MachineTransform.get(), nullptr, nullptr);
        WorldLinks::ShowLight(1);
    }
    pickUp.Raise();
    colbaPickUpType = type;
}

void PlayerBody::GetRewardetPotion() {
    // The reward gives the recorded point's potion only into empty hands; with no point or full
    // hands the point keeps its brewing progress.
    if (RPoint && !pickUpColba) {
        SetColba(RPoint->curentType);
        RPoint->Rest();
    }
    if (MenuUI* ui = MenuUI::Instance(); ui && ui->ReceptionPanel) ui->ReceptionPanel->Hide();
    RPoint.reset();
}

// ---- Transformation ---------------------------------------------------------------------------

void PlayerBody::StartTransform(std::vector<ResType>& types) {
    // The pointer is kept, not a copy: FinishAgonia and H read the list when their animation
    // events arrive.
    curTypeTransform = &types;
    if (player) player->Stop = true;
    partsStatic.HideAll();
    for (ResType t : types) partsStatic.Show(t);
    transformation = true;
    SetState(ToMonster);
}

namespace {
// The static empty list gives a reference that stays valid after the return, which a local one
// would not.
const std::vector<ResType>& ListOrEmpty(const std::vector<ResType>* list) {
    static const std::vector<ResType> empty;
    return list ? *list : empty;
}
}  // namespace

void PlayerBody::FinishAgonia() {
    // Both states are reset before FinishTransform, which deactivates this body. Stop is released
    // after the swap, so movement resumes in the monster form.
    SetStateBody(0);
    SetState(Idle);
    if (player) {
        player->FinishTransform(ListOrEmpty(curTypeTransform));
        player->Stop = false;
    }
    if (GameScene* scene = Scene(); scene && scene->Fight) scene->Fight->Open();
    if (MenuUI* ui = MenuUI::Instance()) {
        if (ui->LostMonsterPanel) ui->LostMonsterPanel->Show();
        if (ui->levelUI) ui->levelUI->Show();
    }
}

void PlayerBody::H() {
    if (player) player->FinishTransform(ListOrEmpty(curTypeTransform));
}

void PlayerBody::FinishBackTransform() {
    if (player) player->IsDead = false;
    // AddDirection does not replace state 21 with Idle while the character stands, so it is ended
    // here.
    SetState(Idle);
    if (player) player->Stop = false;
}

void PlayerBody::Rest() { transformation = false; }

// ---- Health -----------------------------------------------------------------------------------

void PlayerBody::AddBottle(int c) {
    damagPercent = static_cast<float>(c / 10);
    hpPercent = static_cast<float>(c);
    regeneratePercent = static_cast<float>(c / 100);
    // The maximum grows but curentHP does not, so the bar drops a little: 120 of 120 becomes 120
    // of 121, about 0.99, until regeneration fills it.
    SetBarFill(curentHP / (maxHp + static_cast<float>(c)));
}

void PlayerBody::SetDamage(float d) {
    // A hidden body (monster form) cannot be bitten; a dead one waits for its decision.
    if (!gameObject()->activeInHierarchy() || isDead) return;
    fight = 0.f;
    curentHP -= d;
    Haptics::Light();
    SetBarFill(curentHP / MaxHitPoints());
    if (curentHP > 0.f) {
        Haptics::Heavy();
        if (MenuUI* ui = MenuUI::Instance(); ui && ui->SetDamag) ui->SetDamag->Damag();
        WriteText();
        ShowDamageNumber(d);
    } else {
        // A bite of 8 at 5 hit points leaves -3; the label shows 0 instead.
        WriteHp(0.f);
    }
    if (curentHP <= 0.f && !isDead) {
        isDead = true;
        // The pause lasts until Dead restores the time scale; isDead is already set, so further
        // bites are ignored.
        Time::SetTimeScale(0.f);
        if (MenuUI* ui = MenuUI::Instance(); ui && ui->DeadPanel) ui->DeadPanel->Show();
    }
}

// Start and OnEnable both subscribe this handler. It assigns fixed values, so repeated calls for
// one decision leave the same result.
void PlayerBody::Dead(bool b) {
    DebugZorp::Massage("StartDead");
    if (b) {
        // isDead stays true on this path, which shuts out bites until FinishDead runs from the
        // animation event.
        if (player) player->Stop = true;
        SetState(Dying);
        DebugZorp::Massage("DEAD");
    } else {
        curentHP = MaxHitPoints();
        WriteText();
        SetBarFill(1.f);
        isDead = false;
        DebugZorp::Massage("NO DEAD");
    }
    Time::SetTimeScale(1.f);
}

void PlayerBody::FinishDead() {
    DebugZorp::Massage("FinishDead");
    curentHP = MaxHitPoints();
    WriteText();
    SetBarFill(1.f);
    if (player) {
        player->Stop = false;
        player->MoveToStart();
    }
    SetState(Idle);
    isDead = false;
}

// ---- Chopping ---------------------------------------------------------------------------------

void PlayerBody::VeaponTrail() {
    if (!trail) return;
    // An inactive object cannot play particles, so activation comes first; VeaponTrailDeactive
    // reverses the order.
    trail->gameObject()->SetActive(true);
    trail->Play();
}

void PlayerBody::Bit() {
    // The monster may have left or died between the start of the swing and this event.
    if (!farmMonster || farmMonster->IsDestroy) return;
    Haptics::Light();
    farmMonster->SetDamag(damag + damagPercent);
    // farmMonster is tested again, since the hit above may have ended it.
    if (hitParticle && farmMonster && farmMonster->HitPlace)
        Instantiate(hitParticle, farmMonster->HitPlace->position(), Quaternion::identity());
}

void PlayerBody::VeaponTrailDeactive() {
    if (!trail) return;
    trail->Stop();
    trail->gameObject()->SetActive(false);
}

void PlayerBody::FinishHit() {
    SetStateBody(0);
    hit = false;
}

// ---- End poses --------------------------------------------------------------------------------

void PlayerBody::Win() {
    // Set first so that a later Lose returns before changing the state or the pose.
    winer = true;
    if (player) player->Win();
    State::Start<WinState>();
}

void PlayerBody::Lose() {
    if (winer) return;
    State::Start<LoseState>();
    if (player) player->Lose();
}

// ---- Helpers ----------------------------------------------------------------------------------

void PlayerBody::WriteText() { WriteHp(curentHP); }

void PlayerBody::WriteHp(float hp) {
    // Truncation drops the fraction, so 99.9 shows as 99 and a living body with 0.4 left shows 0.
    if (hpText) hpText->text = std::to_string(static_cast<long long>(std::trunc(hp)));
}

void PlayerBody::SetBarFill(float fill) {
    if (hpBar) hpBar->SetFillAmount(fill);
}

void PlayerBody::SetState(int state) {
    if (animator) animator->SetInteger("state", state);
}

void PlayerBody::SetStateBody(int state) {
    if (animator) animator->SetInteger("StateBody", state);
}

void PlayerBody::SetWeapon(bool axeShown) {
    if (axe) axe->SetActive(axeShown);
    if (kirca) kirca->SetActive(false);
}

void PlayerBody::ShowDamageNumber(float d) {
    GameScene* scene = Scene();
    if (!scene || !scene->PlusPlayer) return;
    const Vector3 at = transform()->position() + Vector3(0.f, kNumberHeight, 0.f);
    GameObject* number = Instantiate(scene->PlusPlayer, at, Quaternion::identity());
    if (auto* plus = number ? number->GetComponent<Plus>() : nullptr) plus->StartMove(FormatHelper::FormatValue(d, ""), true);
}
