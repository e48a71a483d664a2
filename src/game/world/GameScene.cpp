#include "game/save/RecordLimits.h"
#include "game/world/GameScene.h"

#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/save/SLS.h"
#include "game/services/AdsHelper.h"
#include "game/services/AnalyticsHelper.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/Stages.h"
#include "game/world/CameraMover.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/FarmPart.h"
#include "game/world/Gate.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/WorldLinks.h"

using namespace engine;

namespace {
constexpr float kCountdownSeconds = 4.f;
constexpr float kSwitchDelay = 0.25f;

MenuUI* Menu() { return MenuUI::Instance(); }
}  // namespace

void GameScene::Init() { GameSceneBase::Init(); }

void GameScene::StopScene() { GameSceneBase::StopScene(); }

void GameScene::OnDisable() {
    if (countdownShown_) ShowCountdown(false);
}

void GameScene::ShowCountdown(bool on) {
    countdownShown_ = on;
    if (MenuUI* m = Menu(); m && m->CD) m->CD->gameObject()->SetActive(on);
}

int GameScene::WaveIndex() const {
    const int n = static_cast<int>(Wave.size());
    if (n == 0) return 0;
    const int i = curentWave % n;
    return i < 0 ? i + n : i;
}

void GameScene::SetWaveActive(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Wave.size())) return;
    if (GameObject* w = Wave[static_cast<size_t>(index)].get()) w->SetActive(on);
}

void GameScene::ShowMassage(std::string_view text) { WorldLinks::ShowMassage(text); }

void GameScene::StartScene() {
    GameSceneBase::StartScene();
    // The parts dropped by a kill lie and fly for a while: room for the routines of many at once,
    // taken now rather than in the frame the most parts so far are in flight.
    constexpr size_t kPartsInFlight = 48;
    FarmPart::KeepRoutineRoom(kPartsInFlight);
    // Frames of every usual size wait for the routines first started in play (a save timer, a
    // gate's removal, a camera tour): many of the small sizes, which short waits share, and a
    // few of the larger ones. The level's Invoke names are kept too.
    engine::Routine::KeepFrames(512, 96);
    engine::Routine::KeepFrames(2048, 8);
    for (std::string_view name : {"HideMR", "Respawn", "DisableParticles", "D", "offAnim", "KostblLb", "LoadInterstitial",
                                  "LoadRewardedAd"})
        engine::Engine::Current().KeepInvokeName(name);
    if (MenuUI* m = MenuUI::Instance(); m && m->InformationMassage) m->InformationMassage->KeepRoom();
    GameData& g = SLS::Data().Game;
    curentWave = g.CurentWave.Value();
    const int i = WaveIndex();
    const int target = i < static_cast<int>(WaveCount.size()) ? WaveCount[static_cast<size_t>(i)] : 0;
    // Kills made before the game was last closed still count.
    lostMonster = target - g.WaveCount.Value();
    SetWaveActive(i, true);
    FinishWave = g.FinishWave.Value();
    // A record whose wave has all its kills but is not marked complete (written between the two
    // by an older build) would field no enemy and keep its chest shut for good: the wave is
    // complete, and its chest sends the player on.
    if (!FinishWave && target > 0 && lostMonster <= 0) {
        FinishWave = true;
        g.FinishWave.SetValue(true);
    }
    if (!g.Tutor.Value()) {
        CanShowAds = true;
        g.CanShowAds.SetValue(true);
        CanSpawn = true;
    }
    if (!g.FirstStart.Value()) {
        if (AdsHelper* ads = AdsHelper::Instance()) ads->LoadBaner();
        CanSpawn = true;
    }
    g.FirstStart.SetValue(false);
}

void GameScene::MinusMonster(bool b) {
    if (b) Boss = true;
    lostMonster -= 1;
    GameData& g = SLS::Data().Game;
    g.WaveCount.SetValue(record_limits::Add(g.WaveCount.Value(), 1));
    if (MenuUI* m = Menu(); m && m->LostMonsterPanel) {
        if (lostMonster < 0)
            m->LostMonsterPanel->Hide();
        else
            m->LostMonsterPanel->UpdutePanel();
    }
    if (lostMonster != 0) return;
    ShowMassage("波次 " + std::to_string(curentWave + 1) + " 完成");
    FinishWave = true;
    FinishWaveComplite.Raise();
    g.FinishWave.SetValue(true);
}

void GameScene::TeleportNewZone() {
    if (Switching()) return;
    cd_ = StartRoutine(CD());
}

void GameScene::Dead(bool b) { DeadResult.Raise(b); }

void GameScene::FinishStage(const std::string& win) {
    int seconds = 0;
    if (GameC* c = GameC::Instance()) seconds = c->SecondsSinceStart();
    AnalyticsHelper::StageAnalyticsFinish(curentWave + 1, "", win, seconds);
}

void GameScene::OpenNewReceptionPoint() {
    for (auto& p : points)
        if (p) p->CheckLock();
}

void GameScene::OpenNewColba() {
    for (auto& c : colbas)
        if (c) c->CheckLock();
}

void GameScene::OpenNewGate() {
    for (auto& g : gates)
        if (g) g->CheckLock();
}

Routine GameScene::CD() {
    MenuUI* m = Menu();
    Text* label = m && m->CD ? m->CD.get() : nullptr;
    float remaining = kCountdownSeconds;
    ShowCountdown(true);
    while (remaining > 0.f) {
        remaining -= Time::deltaTime();
        // Truncated toward zero: 3, 2, 1, 0.
        if (label) label->text = std::to_string(static_cast<int>(remaining));
        co_await NextFrame();
    }
    ShowCountdown(false);
    if (Camera) Camera->Look = false;
    if (Fight) Fight->Close();
    GameData& g = SLS::Data().Game;
    FinishWave = false;
    g.FinishWave.SetValue(false);
    g.WaveCount.SetValue(0);
    ::Stages* stages = m && m->Stages ? m->Stages.get() : nullptr;
    if (stages) stages->UpduteStages();
    const bool newStage = stages && stages->NewStage;
    if (Player) Player->SwichArena(newStage);
    respawn_ = StartRoutine(RespawnZone(!newStage));
}

Routine GameScene::RespawnZone(bool open) {
    co_await WaitSeconds(kSwitchDelay);
    FinishStage("win");
    curentWave = record_limits::Add(curentWave, 1);
    const int n = static_cast<int>(Wave.size());
    const int i = WaveIndex();
    SetWaveActive(i == 0 ? n - 1 : i - 1, false);
    if (Camera) Camera->Look = true;
    if (GameC* c = GameC::Instance()) c->ResetStartTime();
    lostMonster = i < static_cast<int>(WaveCount.size()) ? WaveCount[static_cast<size_t>(i)] : 0;
    MenuUI* m = Menu();
    if (m && m->LostMonsterPanel) m->LostMonsterPanel->UpdutePanel();
    GameData& g = SLS::Data().Game;
    g.CurentWave.SetValue(curentWave);
    if (Boss) {
        g.Boss.SetValue(record_limits::Add(g.Boss.Value(), 1, record_limits::kMinBoss));
        Boss = false;
    }
    if (m && m->Boss) m->Boss->SetActive(false);
    SetWaveActive(i, true);
    if (open) {
        if (Fight) Fight->Open();
    } else {
        if (AdsHelper* ads = AdsHelper::Instance()) ads->RestCD();
        if (m && m->Stages) m->Stages->NewStage = false;
        // The first stage is over: tour the second reception point, which opens it and its slot.
        if (curentWave == 1 && Camera && Tutorial.size() > 8 && points.size() > 1 && points[1])
            Camera->ShowObject(Tutorial[7].get(), Tutorial[8].get(), points[1]->gameObject());
    }
    if (m && m->Stages) m->Stages->UpduteStages();
    if (g.CanShowAds.Value() || CanShowAds)
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial("New zone");
}
