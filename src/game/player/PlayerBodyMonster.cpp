#include "game/player/PlayerBodyMonster.h"

#include "engine/anim/Anim.h"
#include "engine/input/Devices.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/monsters/DamagMonster.h"
#include "game/player/Player.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/services/DebugZorp.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/SetDamag.h"
#include "game/util/Extensions.h"
#include "game/util/FormatHelper.h"
#include "game/world/DestroyObject.h"
#include "game/world/GameScene.h"
#include "game/world/Plus.h"

using engine::Vector3;

namespace {
// The body hangs this far below the controller's origin.
constexpr float kBodyDrop = 0.7f;
// Floating numbers appear this far above the body.
constexpr float kNumberHeight = 2.f;
// StateBody of an attack is the kind's value plus this; death is 66 on both parameters.
constexpr int kAttackBase = 10;
constexpr int kDeathPose = 66;

struct AttackShape {
    float radius;
    // Push = up * upScale + forward * forwardScale.
    float upScale;
    float forwardScale;
};

// Sphere and push of each kind's attack, by ResType value (1..4).
bool ShapeOf(int kind, AttackShape& out) {
    const float k = PlayerBodyMonster::kPushForce;
    switch (static_cast<ResType>(kind)) {
        case ResType::Ant: out = {3.f, k, 0.f}; return true;
        case ResType::Scorpoion: out = {4.f, k, k}; return true;
        case ResType::Crab:
        case ResType::Bron: out = {4.f, 1.f, k}; return true;
        default: return false;
    }
}

void Play(const engine::Ref<engine::ParticleSystem>& effect) {
    if (effect) effect->Play();
}
}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

PlayerBodyMonster::PlayerBodyMonster() {
    // Taken when the body is made with its level, not at its Awake: the body first wakes in play,
    // on the first transformation.
    // Room for more colliders than an attack's sphere reaches in the arena (more than two
    // hundred and fifty when a whole wave is bunched around the player).
    constexpr size_t kStruckRoom = 1024;
    found_.reserve(kStruckRoom);
    struck_.reserve(kStruckRoom);
    // A transformation brings at most one potion per station slot, but the attack kinds add up
    // over the transformations until the monster dies: room for many won waves in a row.
    constexpr size_t kKindsRoom = 1024;
    curTypeTransform.reserve(kKindsRoom);
    shownKinds_.reserve(kKindsRoom);
    finishKinds_.reserve(kKindsRoom);
}

void PlayerBodyMonster::Awake() { ListenToEvents(); }

void PlayerBodyMonster::OnEnable() {
    if (player) player->animator = animator;
    if (SLS::Data().Game.CanShowAds.Value())
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("Transformation");
    if (GameScene* s = Scene()) {
        s->DeadResult.Subscribe(this, &PlayerBodyMonster::Dead);
        listening_ = s;
    }
}

void PlayerBodyMonster::OnDisable() {
    if (listening_) listening_->DeadResult.Unsubscribe(this, &PlayerBodyMonster::Dead);
    listening_.reset();
}

void PlayerBodyMonster::Start() {
    ListenToEvents();
    fight = regenerateInterval;
    transform()->SetParent(nullptr, true);
}

void PlayerBodyMonster::ListenToEvents() {
    if (!animator || eventsFrom_ == animator.get()) return;
    if (eventsFrom_) eventsFrom_->Off(this);
    eventsFrom_ = animator;
    animator->On("Bit", this, [this] { Bit(); });
    animator->On("FinishHitMonster", this, [this] { FinishHitMonster(); });
    animator->On("FinishDie", this, [this] { FinishDie(); });
    animator->On("FinishAgonia", this, [this] { FinishAgonia(); });
}

void PlayerBodyMonster::Init() {
    curentHP = maxHp;
    baseDamag = damag;
    WriteText();
}

void PlayerBodyMonster::Update() {
    if (engine::Input::GetMouseButtonUp(0) && !hit && player && !player->Stop && !isDead) StartAttack();
    if (player) {
        engine::Transform* p = player->transform();
        Extensions::Place(transform(), p->position() + Vector3::down() * kBodyDrop, p->rotation());
    }
    const float dt = engine::Time::deltaTime();
    if (fight >= regenerateInterval && curentHP < maxHp) {
        curentHP += dt;
        WriteText();
        SetBarFill(curentHP / maxHp);
    }
    fight += dt;
}

void PlayerBodyMonster::OnTriggerStay(engine::Collider* other) {
    damagTime += engine::Time::deltaTime();
    if (damagTime < kContactCheck) return;
    damagTime = 0.f;
    auto* enemy = other->GetComponent<DamagMonster>();
    if (!enemy || hit || !player || enemy->IsDestroy || player->IsDead) return;
    if (!player->rb || player->rb->velocity() != Vector3::zero()) return;
    StartAttack();
}

// ---- Building the monster ----------------------------------------------------------------------

void PlayerBodyMonster::ShowMonsterFinish(const std::vector<ResType>& types) {
    // The caller may pass this body's own list: work on a copy.
    shownKinds_.assign(types.begin(), types.end());
    const std::vector<ResType>& kinds = shownKinds_;
    baseMaxHp = maxHp;
    curTypeTransform.insert(curTypeTransform.end(), kinds.begin(), kinds.end());
    partsStatic.HideAll();
    for (ResType kind : kinds) {
        const int index = static_cast<int>(kind);
        if (!partsStatic.ListOf(kind)) continue;
        if (index < static_cast<int>(boosters.size())) {
            maxHp += static_cast<float>(boosters[static_cast<size_t>(index)].Hp);
            damag += static_cast<float>(boosters[static_cast<size_t>(index)].Dmg);
        }
        partsStatic.Show(kind);
    }
    curentHP = maxHp;
    WriteText();
}

// ---- Attacks -----------------------------------------------------------------------------------

void PlayerBodyMonster::StartAttack() {
    // The flow keeps the list filled whenever an attack can start; an empty list (an attack asked
    // for after the kinds were cleared) starts nothing rather than reading past its end.
    if (curTypeTransform.empty() || !player) return;
    const int index = engine::Random::Range(0, static_cast<int>(curTypeTransform.size()));
    curBit = static_cast<int>(curTypeTransform[static_cast<size_t>(index)]);
    SetStateBody(curBit + kAttackBase);
    player->Stop = true;
    hit = true;
}

void PlayerBodyMonster::Bit() {
    engine::Haptics::Light();
    AttackShape shape{};
    if (!ShapeOf(curBit, shape)) return;
    const engine::Ref<engine::ParticleSystem>* effects[] = {&particleAttakeOne, &particleAttakeTwo,
                                                            &particleAttakeThree, &particleAttakeFour};
    Play(*effects[curBit - 1]);
    const Vector3 f = transform()->forward().normalized();
    const Vector3 push = Vector3::up() * shape.upScale + f * shape.forwardScale;
    const Vector3 centre = Forward ? Forward->position() : transform()->position();
    // The kept lists are taken out while in use: a hit may lead to another attack before this
    // one is done (that one then starts from empty lists of its own).
    std::vector<engine::Collider*> found = std::move(found_);
    std::vector<engine::Ref<engine::Collider>> colliders = std::move(struck_);
    engine::Physics::OverlapSphere(centre, shape.radius, found, engine::Physics::AllLayers,
                                   engine::QueryTriggerInteraction::Collide);
    // Hits may destroy what the sphere found: hold each collider by a reference.
    colliders.assign(found.begin(), found.end());
    for (auto& collider : colliders) {
        if (!collider) continue;
        if (auto* prop = collider->GetComponent<DestroyObject>()) prop->Destroy(transform());
        auto* enemy = collider->GetComponent<DamagMonster>();
        if (!enemy || enemy->IsDestroy) continue;
        enemy->SetDamag(damag, push);
        if (hitParticle) {
            const Vector3 at = enemy->HitPlace ? enemy->HitPlace->position() : enemy->transform()->position();
            engine::Instantiate(hitParticle, at, engine::Quaternion::identity());
        }
    }
    colliders.clear();  // no reference outlives the attack
    found_ = std::move(found);
    struck_ = std::move(colliders);
}

void PlayerBodyMonster::FinishHitMonster() {
    SetStateBody(0);
    if (player) player->Stop = false;
    Invoke("KostblLb", kCoolDown, [this] { KostblLb(); });
}

void PlayerBodyMonster::KostblLb() { hit = false; }

// ---- Damage, healing, death --------------------------------------------------------------------

bool PlayerBodyMonster::SetDamage(float d) {
    if (curentHP > 0.f) curentHP -= d;
    engine::Haptics::Light();
    fight = 0.f;
    SetBarFill(curentHP / maxHp);
    MenuUI* menu = MenuUI::Instance();
    if (curentHP > 0.f) {
        if (menu && menu->SetDamag) menu->SetDamag->Damag();
        WriteText();
        if (GameScene* s = Scene()) ShowNumber(s->PlusPlayer, FormatHelper::FormatValue(d, ""));
    } else {
        WriteText("0");
    }
    if (curentHP > 0.f || isDead) return false;
    isDead = true;
    engine::Time::SetTimeScale(0.f);
    if (menu && menu->DeadPanel) menu->DeadPanel->Show();
    return true;
}

void PlayerBodyMonster::Health(int heal) {
    GameScene* s = Scene();
    if (curentHP + static_cast<float>(heal) < maxHp) {
        curentHP += static_cast<float>(heal);
        if (s) ShowNumber(s->PlusPlayeHp, "+" + std::to_string(heal));
    } else if (curentHP < maxHp) {
        if (s) ShowNumber(s->PlusPlayeHp, "+" + FormatHelper::FormatValue(maxHp - curentHP, ""));
        curentHP = maxHp;
    }
    SetBarFill(curentHP / maxHp);
    WriteText();
}

void PlayerBodyMonster::Dead(bool b) {
    if (b) {
        engine::Haptics::Heavy();
        curTypeTransform.clear();
        if (player) {
            player->IsDead = true;
            player->Stop = true;
        }
        SetStateBody(kDeathPose);
        SetState(kDeathPose);
        SetControllerKinematic(true);
    } else {
        curentHP = maxHp;
        SetBarFill(1.f);
        WriteText();
        isDead = false;
    }
    engine::Time::SetTimeScale(1.f);
}

void PlayerBodyMonster::FinishDie() {
    isDead = false;
    BackToHuman();
    if (GameScene* s = Scene()) s->FinishStage("Lose");
    if (SLS::Data().Game.CanShowAds.Value())
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("Die");
}

void PlayerBodyMonster::FinishWave() { BackToHuman(); }

void PlayerBodyMonster::BackToHuman() {
    if (player) {
        player->FinishTransform({});
        player->MoveToStart();
    }
    maxHp = baseMaxHp;
    curentHP = baseMaxHp;
    damag = baseDamag;
    WriteText();
    SetControllerKinematic(false);
}

void PlayerBodyMonster::Rest() {
    hit = false;
    curentHP = maxHp;
    SetBarFill(1.f);
    WriteText();
}

void PlayerBodyMonster::FinishAgonia() {
    DebugZorp::Massage("Finish");
    SetStateBody(0);
    SetState(0);
    // The controller may hand the list back to ShowMonsterFinish: pass a copy.
    finishKinds_.assign(curTypeTransform.begin(), curTypeTransform.end());
    if (player) player->FinishTransform(finishKinds_);
}

// ---- Helpers -----------------------------------------------------------------------------------

void PlayerBodyMonster::WriteText() { WriteText(std::to_string(static_cast<int>(curentHP))); }

void PlayerBodyMonster::WriteText(const std::string& text) {
    if (hpText) hpText->text = text;
}

void PlayerBodyMonster::SetBarFill(float fill) {
    if (hpBar) hpBar->SetFillAmount(fill);
}

void PlayerBodyMonster::SetStateBody(int value) {
    if (animator) animator->SetInteger("StateBody", value);
}

void PlayerBodyMonster::SetState(int value) {
    if (animator) animator->SetInteger("state", value);
}

void PlayerBodyMonster::ShowNumber(const engine::Prefab& tmpl, const std::string& text) {
    if (!tmpl) return;
    const Vector3 at = transform()->position() + Vector3::up() * kNumberHeight;
    engine::GameObject* go = engine::Instantiate(tmpl, at, engine::Quaternion::identity());
    if (Plus* plus = go->GetComponent<Plus>()) plus->StartMove(text, true);
}

void PlayerBodyMonster::SetControllerKinematic(bool on) {
    if (player && player->rb) player->rb->isKinematic = on;
}

GameScene* PlayerBodyMonster::Scene() {
    GameC* c = GameC::Instance();
    return c ? c->GameScene.get() : nullptr;
}
