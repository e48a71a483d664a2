#include "game/save/RecordLimits.h"
#include "game/world/ReceptionPoint.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/GameScene.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
// Brewing that has reached makeTime up to float rounding counts as complete, so parts that fund
// exactly one potion always finish it (makeTime / maxRes * maxRes may round just below makeTime).
constexpr float kBrewSlack = 1e-3f;
constexpr int kMaxThrown = 8;
constexpr float kThrowSpread = 0.3f;
constexpr float kThrowForce = 100.f;
constexpr float kThrowInterval = 0.05f;
constexpr float kThrownLife = 1.f;

bool IsPartKind(ResType t) { return t == ResType::Ant || t == ResType::Scorpoion || t == ResType::Crab || t == ResType::Bron; }

// Saved parts stored at the points of a kind, and their brewing progress.
StoredValue<int>* Store(GameData& g, ResType t) {
    switch (t) {
        case ResType::Ant: return &g.AntStation;
        case ResType::Scorpoion: return &g.ScorpionStation;
        case ResType::Crab: return &g.CrabStation;
        case ResType::Bron: return &g.BronStation;
        default: return nullptr;
    }
}
StoredValue<float>* Fill(GameData& g, ResType t) {
    switch (t) {
        case ResType::Ant: return &g.AntStationFill;
        case ResType::Scorpoion: return &g.ScorpionStationFill;
        case ResType::Crab: return &g.CrabStationFill;
        case ResType::Bron: return &g.BronStationFill;
        default: return nullptr;
    }
}
// Parts of a kind the player carries.
StoredValue<int>* Carried(GameData& g, ResType t) {
    switch (t) {
        case ResType::Ant: return &g.Ant;
        case ResType::Scorpoion: return &g.Scprpion;
        case ResType::Crab: return &g.Crab;
        case ResType::Bron: return &g.Bron;
        default: return nullptr;
    }
}
void SetShown(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
std::string Whole(float v) { return std::to_string(record_limits::WholeCount(v)); }
}  // namespace

void ReceptionPoint::SetText(const Ref<Text>& label, const std::string& s) {
    if (label) label->text = s;
}

void ReceptionPoint::SetCostText() { SetText(costText, std::to_string(cost - curentResourses)); }

void ReceptionPoint::SetFill(float p) {
    if (liquid) liquid->SetFloat("_Fill", p);
    if (fillBar) fillBar->SetFillAmount(p);
}

void ReceptionPoint::ShowOpened() {
    SetShown(Lock, false);
    SetShown(cloth, false);
    SetShown(panel, false);
    SetShown(icon, true);
}

void ReceptionPoint::Start() {
    toggled_.reserve(4);
    timeStep = makeTime / maxRes;
    if (meshRenderer) liquid = meshRenderer->material();
    if (anim) anim->Stop();
    if (animRnk) animRnk->Stop();
    SetFill(0.f);
    GameData& g = SLS::Data().Game;
    curentResourses = WorldLinks::At(g.ReceptonPointsCoin, id);
    SetCostText();
    CheckLock();
    if (WorldLinks::At(g.ReceptionPoints, id)) {
        IsOpen = true;
        ShowOpened();
    }
    if (IsPartKind(curentType)) {
        curRes = static_cast<float>(Store(g, curentType)->Value());
        totalTime = Fill(g, curentType)->Value();
        SetFill(totalTime / makeTime);
        SetText(resText, Whole(curRes));
    }
    curMakeTime += timeStep * curRes;
    StartMakeIfIdle();
    StartRoutine(ShowBoosterTextsWhenReady());
}

bool ReceptionPoint::TryShowBoosterTexts() {
    GameScene* s = WorldLinks::Scene();
    if (!s || !s->Player || !s->Player->ModelMonster) return false;
    const auto& boosters = s->Player->ModelMonster->boosters;
    const size_t k = static_cast<size_t>(curentType);
    if (k >= boosters.size()) return true;
    SetText(hP, "+" + std::to_string(boosters[k].Hp));
    SetText(damag, "+" + std::to_string(boosters[k].Dmg));
    return true;
}

Routine ReceptionPoint::ShowBoosterTextsWhenReady() {
    // The player may start after this point; the labels follow as soon as it has registered.
    while (!TryShowBoosterTexts()) co_await NextFrame();
}

void ReceptionPoint::CheckLock() {
    if (id <= 0 || isActive) return;
    if (!WorldLinks::At(SLS::Data().Game.ReceptionPoints, id - 1)) return;
    if (id != 1) WorldLinks::UpdateResHud();
    SetShown(Lock, false);
    SetShown(panel, true);
    isActive = true;
}

void ReceptionPoint::AddResourses(int i) {
    GameData& g = SLS::Data().Game;
    if (!IsOpen) {
        // The caller has already taken the coins from the purse; the payment that empties it is
        // not credited.
        if (g.Coins.Value() > 0) {
            curentResourses = record_limits::Add(curentResourses, i);
            SetCostText();
            WorldLinks::Set(g.ReceptonPointsCoin, id, record_limits::Add(WorldLinks::At(g.ReceptonPointsCoin, id), i));
            SLS::Save();
        }
        if (curentResourses < cost) return;
        WorldLinks::Set(g.OpenRes, id, true);
        WorldLinks::UpdateResHud();
        WorldLinks::Set(g.ReceptionPoints, id, true);
        SLS::Save();
        if (GameScene* s = WorldLinks::Scene()) {
            s->OpenNewReceptionPoint();
            if (id >= 0 && id < static_cast<int>(s->colbas.size()) && s->colbas[static_cast<size_t>(id)])
                s->colbas[static_cast<size_t>(id)]->Open();
        }
        SetShown(cloth, false);
        SetShown(panel, false);
        SetShown(icon, true);
        IsOpen = true;
    }
    int n = 0;
    if (StoredValue<int>* carried = Carried(g, curentType)) {
        n = carried->Value();
        carried->SetValue(0);
    }
    StartRoutine(flyZalupa(n));
    curRes += static_cast<float>(n);
    SaveCount();
    SetText(resText, Whole(curRes));
    curMakeTime += static_cast<float>(n) * timeStep;
    StartMakeIfIdle();
}

void ReceptionPoint::StartMakeIfIdle() {
    if (ProductionRunning() || MakeDone || !Colba || !Colba->activeSelf()) return;
    make = StartRoutine(Make());
}

void ReceptionPoint::SaveCount() {
    if (!IsPartKind(curentType)) return;
    GameData& g = SLS::Data().Game;
    Store(g, curentType)->SetValue(record_limits::WholeCount(curRes));
    Fill(g, curentType)->SetValue(totalTime);
}

void ReceptionPoint::ToggleCollider() {
    // A player already standing in the point gets a fresh enter contact and takes the potion.
    // Taken out while in use: a contact callback of the toggle may come back here.
    std::vector<Collider*> colliders = std::move(toggled_);
    gameObject()->GetComponents(colliders);
    for (Collider* c : colliders) {
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    toggled_ = std::move(colliders);
}

void ReceptionPoint::MarkReady() {
    MakeDone = true;
    SetShown(arrow, true);
}

void ReceptionPoint::CompletePotion() {
    GameData& g = SLS::Data().Game;
    GameScene* s = WorldLinks::Scene();
    if (curentType == ResType::Scorpoion && g.TutorialStep.Value() == 14) {
        WorldLinks::ShowMassage("将药水安装到机器");
        WorldLinks::ShowLight(2);
    }
    MarkReady();
    g.MakeBottels.SetValue(record_limits::Add(g.MakeBottels.Value(), 1));
    if (g.MakeBottels.Value() == 1) {
        WorldLinks::ShowMassage("获取药水");
        if (s) s->CanSpawn = true;
        g.TutorialStep.SetValue(10);
    }
    if (g.MakeBottels.Value() > 1 && curentType == ResType::Scorpoion) {
        g.CanShowAds.SetValue(true);
        g.Tutor.SetValue(false);
        if (s) s->CanShowAds = true;
    }
    ToggleCollider();
}

Routine ReceptionPoint::Make() {
    if (anim) anim->Play();
    if (animRnk) animRnk->Play();
    // A potion finished before the game was closed is ready again at once; it was counted then.
    if (totalTime >= makeTime - kBrewSlack) {
        MarkReady();
        ToggleCollider();
    }
    while (curMakeTime > 0.f && !MakeDone && curRes >= 0.f) {
        const float dt = Time::deltaTime();
        const float p = totalTime / makeTime;
        curMakeTime -= dt;
        totalTime += dt;
        curStepTime += dt;
        // A part is used up when its whole interval has brewed, and the progress saved with it
        // includes this frame: the stored parts then fund exactly the brewing still missing, so a
        // potion funded before a restart finishes after it.
        if (curStepTime >= timeStep - kBrewSlack) {
            // What the frame brewed past the interval counts toward the next part, so the
            // intervals do not drift apart from the brewing time over a long brew.
            curStepTime = std::max(0.f, curStepTime - timeStep);
            if (curRes > 0.f) {
                curRes -= 1.f;
                SetText(resText, Whole(curRes));
                SaveCount();
            }
        }
        SetFill(p);
        if (totalTime >= makeTime - kBrewSlack) CompletePotion();
        co_await NextFrame();
    }
    if (totalTime >= makeTime - kBrewSlack && !MakeDone) {
        MarkReady();
        ToggleCollider();
    }
    SaveCount();
    if (anim) anim->Stop();
    if (animRnk) animRnk->Stop();
    make = {};
}

void ReceptionPoint::Rest() {
    SetFill(0.f);
    MakeDone = false;
    SetShown(arrow, false);
    totalTime = 0.f;
    // Saved at once, whatever the save window: a restart right after taking the potion must not
    // find it ready again.
    SaveCount();
    SLS::Save();
    if (!ProductionRunning()) make = StartRoutine(Make());
}

void ReceptionPoint::Open() {
    GameData& g = SLS::Data().Game;
    WorldLinks::Set(g.ReceptionPoints, id, true);
    WorldLinks::Set(g.OpenRes, id, true);
    SLS::Save();
    WorldLinks::UpdateResHud();
    isActive = false;
    if (GameScene* s = WorldLinks::Scene()) s->OpenNewReceptionPoint();
    CheckLock();
    if (WorldLinks::At(g.ReceptionPoints, id)) {
        IsOpen = true;
        ShowOpened();
    }
}

Routine ReceptionPoint::flyZalupa(int count) {
    const int n = std::min(count, kMaxThrown);
    for (int k = 0; k < n; ++k) {
        GameScene* s = WorldLinks::Scene();
        const Vector3 from = s && s->Player ? s->Player->transform()->position() : transform()->position();
        if (flyObj) {
            const Vector3 offset(Random::Range(-kThrowSpread, kThrowSpread), Random::Range(-kThrowSpread, kThrowSpread),
                                 Random::Range(-kThrowSpread, kThrowSpread));
            GameObject* obj = Instantiate(flyObj, from + offset);
            if (auto* rb = obj->GetComponent<Rigidbody>())
                rb->AddForce((transform()->position() - from + Vector3(0, 1, 0)) * kThrowForce);
            engine::Destroy(obj, kThrownLife);
        }
        co_await WaitSeconds(kThrowInterval);
    }
}
