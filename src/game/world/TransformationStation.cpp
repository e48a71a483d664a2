#include "game/world/TransformationStation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kParticleSeconds = 3.f;

void SetShown(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

void TransformationStation::Awake() {
    // Each slot holds one potion between two resets; the room is generous for slots added later.
    constexpr size_t kKindsRoom = 16;
    ResTypes.reserve(kKindsRoom);
}

void TransformationStation::AddColba(ResType type) {
    ResTypes.push_back(type);
    colbasCount += 1;
    SetShown(arrowButton, true);
    if (SLS::Data().Game.MakeBottels.Value() == 1) {
        WorldLinks::ShowLight(3);
        WorldLinks::ShowMassage("上去改造 ");
    }
}

void TransformationStation::OpenStation() {
    if (ResTypes.empty()) return;
    if (animatorColba) animatorColba->SetInteger("State", 1);
    SetShown(arrow, true);
    SetShown(arrowButton, false);
}

void TransformationStation::HideSlotArrows() {
    for (auto& slot : colbas)
        if (slot) SetShown(slot->arrow, false);
}

void TransformationStation::StartTransformation() {
    // Only a human body that is back from its monster form walks in again: whatever fed that
    // transformation is used up, even when the body comes back inside the machine.
    if (fed_) Restart();
    if (AdsHelper* ads = AdsHelper::Instance()) ads->LoadBaner();
    for (auto& p : PlayParticles)
        if (p) p->Play();
    HideSlotArrows();
    Invoke("DisableParticles", kParticleSeconds, [this] { DisableParticles(); });
    if (colbasCount < 1) return;
    SetShown(arrow, false);
    GameScene* s = WorldLinks::Scene();
    if (s && s->Farm) s->Farm->Close();
    for (ResType t : ResTypes) {
        if (t != ResType::Scorpoion) continue;
        SLS::Data().Game.Tutor.SetValue(false);
        if (s) s->CanShowAds = true;
    }
    // The body keeps this very list; Restart clears it after the monster has left the base.
    if (s && s->Player && s->Player->Body) {
        s->Player->Body->StartTransform(ResTypes);
        fed_ = true;
    }
    for (auto& slot : colbas)
        if (slot && slot->Full) slot->StartTransformation();
}

void TransformationStation::DisableParticles() {
    for (auto& p : PlayParticles)
        if (p) p->Stop();
    GameData& g = SLS::Data().Game;
    if (g.MakeBottels.Value() == 1 && g.TutorialStep.Value() <= 9)
        WorldLinks::ShowMassage("go to the arena and destroy the monsters");
}

void TransformationStation::Restart() {
    fed_ = false;
    ResTypes.clear();
    if (GameScene* s = WorldLinks::Scene(); s && s->Fight) s->Fight->Close();
    colbasCount = 0;
    for (auto& slot : colbas)
        if (slot) slot->Rest();
    if (animatorColba) animatorColba->SetInteger("State", 2);
    // Every slot is empty now: the pointers follow what the human body carries.
    ShowSlotArrows();
}

void TransformationStation::ShowSlotArrows() {
    GameScene* s = WorldLinks::Scene();
    const PlayerBody* body = s && s->Player ? s->Player->Model.get() : nullptr;
    const bool carrying = body && body->pickUpColba;
    for (auto& slot : colbas)
        if (slot) SetShown(slot->arrow, carrying && slot->IsOpen && !slot->Full);
}

void TransformationStation::Update() {
    if (!fed_) return;
    GameScene* s = WorldLinks::Scene();
    const PlayerBody* body = s && s->Player ? s->Player->Body.get() : nullptr;
    // The human body shown again and no longer transforming: the monster form is over.
    if (body && body->gameObject()->activeInHierarchy() && !body->transformation) Restart();
}
