/*
 * Runs one potion slot through opening, filling, draining and emptying. The saved entries at index
 * id hold the lasting state, and the members mirror it for the running level. Start restores the
 * coins, the potion and the open flag in turn, then waits for the player's body to listen for
 * pick-ups. A fresh potion and a restored one both go through Install. Draining clears the saved
 * potion but leaves Full set, so the slot takes no new one until Rest.
 */
#include "game/save/RecordLimits.h"
#include "game/world/ColbaPlaceHolder.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/save/SLS.h"
#include "game/services/DebugZorp.h"
#include "game/world/GameScene.h"
#include "game/world/TransformationStation.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr int kOfferSlot = 3;
constexpr int kCoinsPerPayment = 10;
constexpr float kDrainPerSecond = 0.5f;

void SetShown(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
bool IsPartKind(ResType t) { return t == ResType::Ant || t == ResType::Scorpoion || t == ResType::Crab || t == ResType::Bron; }
}  // namespace

void ColbaPlaceHolder::SetState(int state) {
    if (animator) animator->SetInteger("State", state);
}

void ColbaPlaceHolder::SetCostText() {
    if (costText) costText->text = std::to_string(cost - curentCost);
}

void ColbaPlaceHolder::SetFill(float v) {
    if (!mr) return;
    if (Material* m = mr->material()) m->SetFloat("_Fill", v);
}

void ColbaPlaceHolder::Install(ResType type) {
    // Kind value 1 uses entry 0. A value of 0 wraps round to a huge index, fails the bound test
    // and leaves no model.
    const size_t k = static_cast<size_t>(type) - 1;
    GameObject* model = k < colbas.size() ? colbas[k].get() : nullptr;
    // Set before SetFill, which writes to whatever renderer mr holds.
    mr = model ? model->GetComponent<MeshRenderer>() : nullptr;
    SetFill(1.f);
    if (station) station->AddColba(type);
    if (model) model->SetActive(true);
    SetShown(colba, true);
    Full = true;
}

void ColbaPlaceHolder::KeepFillMaterials() {
    // Each potion model's own material and its "_Fill" entry are made here, while the level
    // loads, rather than on the model's first installation. The entry starts at what an unset
    // property reads (0), so every later read sees what it saw before.
    for (const Ref<GameObject>& model : colbas) {
        MeshRenderer* r = model ? model->GetComponent<MeshRenderer>() : nullptr;
        if (!r) continue;
        Material* m = r->material();
        if (m && !m->HasFloat("_Fill")) m->SetFloat("_Fill", m->GetFloat("_Fill"));
    }
}

void ColbaPlaceHolder::Start() {
    KeepFillMaterials();
    GameData& g = SLS::Data().Game;
    curentCost = WorldLinks::At(g.StationPointsCoin, id);
    SetCostText();
    const ResType saved = WorldLinks::At(g.SetStation, id);
    // A potion installed before the game was closed and not yet drained is installed again.
    if (IsPartKind(saved)) Install(saved);
    // Read before CheckLock, which hides the offer panel of slot 3 only if IsOpen is already
    // known.
    IsOpen = WorldLinks::At(g.StationPoints, id);
    CheckLock();
    if (IsOpen) SetState(1);
    StartRoutine(SubscribeWhenPlayerReady());
}

Routine ColbaPlaceHolder::SubscribeWhenPlayerReady() {
    // The player registers itself in the level when it starts, which may come after this slot.
    for (;;) {
        GameScene* s = WorldLinks::Scene();
        if (s && s->Player && s->Player->Model) {
            s->Player->Model->pickUp.Subscribe(this, &ColbaPlaceHolder::PlayerPickUp);
            // Kept so that OnDestroy leaves the same body it joined, without going through the
            // scene.
            body_ = s->Player->Model.get();
            co_return;
        }
        co_await NextFrame();
    }
}

void ColbaPlaceHolder::OnDestroy() {
    if (body_) body_->pickUp.Unsubscribe(this, &ColbaPlaceHolder::PlayerPickUp);
}

// Slot 3 unlocks from OpenHolder, and its offer panel stays up only while the slot is not yet
// open. Slots above 0 also unlock from their StationPoints flag; slot 0 leaves its lock untouched.
void ColbaPlaceHolder::CheckLock() {
    GameData& g = SLS::Data().Game;
    if (id == kOfferSlot && g.OpenHolder.Value()) {
        isActive = true;
        SetShown(Lock, false);
        SetShown(panel, true);
        if (IsOpen) SetShown(panel, false);
    }
    if (id <= 0 || isActive) return;
    if (WorldLinks::At(g.StationPoints, id)) {
        SetShown(Lock, false);
        isActive = true;
    }
}

void ColbaPlaceHolder::Open() {
    GameData& g = SLS::Data().Game;
    if (id == kOfferSlot) {
        // The fourth slot is only unlocked here; a rewarded advertisement opens it.
        isActive = true;
        SetShown(Lock, false);
        SetShown(panel, true);
        g.OpenHolder.SetValue(true);
        return;
    }
    SetState(1);
    IsOpen = true;
    WorldLinks::Set(g.StationPoints, id, true);
    SLS::Save();
    // Comes after the flag is stored, because CheckLock reads that flag to remove the lock.
    CheckLock();
}

void ColbaPlaceHolder::OpenThree() {
    SetState(1);
    IsOpen = true;
    SetShown(panel, false);
    WorldLinks::Set(SLS::Data().Game.StationPoints, id, true);
    SLS::Save();
}

void ColbaPlaceHolder::Open(int /*i*/) {
    DebugZorp::Massage("buy");
    GameData& g = SLS::Data().Game;
    // With cost 30 and nothing paid, three calls bring the text to 20, 10 and 0, and the third
    // opens the slot. Each payment is saved before the price test, so a partial sum survives a
    // restart.
    curentCost = record_limits::Add(curentCost, kCoinsPerPayment);
    WorldLinks::Set(g.StationPointsCoin, id, curentCost);
    SLS::Save();
    SetCostText();
    if (IsOpen || curentCost < cost) return;
    WorldLinks::Set(g.StationPoints, id, true);
    SLS::Save();
    SetState(1);
    IsOpen = true;
    if (GameScene* s = WorldLinks::Scene()) s->OpenNewColba();
}

void ColbaPlaceHolder::PlayerPickUp() {
    if (!Full && IsOpen) SetShown(arrow, true);
}

bool ColbaPlaceHolder::SetColba(ResType type) {
    // A refusal changes nothing, neither the arrows nor the saved record.
    if (Full || !IsOpen || !IsPartKind(type)) return false;
    SetShown(arrow, false);
    // Nothing is carried any more: no other slot should keep pointing.
    if (station) station->HideSlotArrows();
    Install(type);
    WorldLinks::Set(SLS::Data().Game.SetStation, id, type);
    SLS::Save();
    return true;
}

void ColbaPlaceHolder::StartTransformation() { StartRoutine(Devastation()); }

Routine ColbaPlaceHolder::Devastation() {
    float v = 1.f;
    while (v > 0.f) {
        // At 0.5 per second a full potion drains in about two seconds.
        v -= kDrainPerSecond * Time::deltaTime();
        SetFill(v);
        co_await NextFrame();
    }
    // Reached only after the loop, so a game closed during the drain restores the potion at full
    // fill.
    WorldLinks::Set(SLS::Data().Game.SetStation, id, ResType::Null);
    SLS::Save();
}

void ColbaPlaceHolder::Rest() {
    // Unset if no potion model was ever installed here. The fill goes back to 1 before the model
    // is hidden.
    if (mr) {
        SetFill(1.f);
        mr->gameObject()->SetActive(false);
    }
    SetShown(colba, false);
    Full = false;
}
