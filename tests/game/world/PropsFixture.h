#pragma once
// A small level for the base's props and the arena panels: the main scene's save component,
// application controller (kept from starting, so no level loads) and UI root with the panels the
// props offer (gate, chest, piggy bank, resource box, death panel, level header, wave panel, stage
// track, message line, countdown label), and a level root with its GameScene, the doors, the
// camera and a player whose two bodies are kept from running.
//
// The player carries the colliders a level gives it: a kinematic body with a capsule on the root
// (the controller), a box on the human body and one on the monster body. Tests either touch a
// trigger directly with one of those colliders, or move the player through real trigger volumes.
// Ads: MakeAds() creates the facade; with ready = true it is initialised with loads that succeed,
// so a rewarded ad is ready and plays (shortened) through the simulated service.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameWorldBase.h"
#include "common/TestEngine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/services/AdsHelper.h"
#include "game/services/AdsSettings.h"
#include "game/ui/DeadPanel.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/LevelUI.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/Resurses.h"
#include "game/ui/Stages.h"
#include "game/world/CameraMover.h"
#include "game/world/ChestPanel.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/GatePanel.h"
#include "game/world/PiggyBankPanel.h"
#include "game/world/ResouresChestPanel.h"
#include "engine/platform/LoopbackHttpServer.h"

namespace props_test {

using engine::GameObject;
using engine::Vector3;

// Counts the objects a template made, and can add a collider and a body to each.
struct Made {
    std::vector<engine::Ref<GameObject>> objects;
    int Alive() const {
        int n = 0;
        for (auto& o : objects) n += o ? 1 : 0;
        return n;
    }
    int Count() const { return static_cast<int>(objects.size()); }
};

class Props : public world_fixture::GameWorldBase {
public:
    // A stored text is the record of an earlier run: the level starts from it.
    explicit Props(const std::string& stored = {}) {
        auto c = std::make_unique<engine::SteppedClock>();
        clock = c.get();
        t.engine().SetClock(std::move(c));
        t.engine().system<engine::Settings>().Set(AdsSettings::kEchoServer, server.Url("/ok"));
        Open(stored, [&] {
            BuildMenu();
            BuildLevel();
        });
    }

    engine::SteppedClock* clock = nullptr;

    Kelvo::UI::LevelUI* levelUI = nullptr;
    engine::Text* lostCount = nullptr;
    engine::Image* lostFill = nullptr;
    GatePanel* gatePanel = nullptr;
    engine::Text* gatePanelText = nullptr;
    ChestPanel* chestPanel = nullptr;
    GameObject* chestNoThanks = nullptr;
    PiggyBankPanel* piggyPanel = nullptr;
    ResouresChestPanel* resPanel = nullptr;
    DeadPanel* deadPanel = nullptr;
    GameObject* deadNoThanks = nullptr;

    engine::Collider* playerCollider = nullptr;
    engine::Collider* bodyCollider = nullptr;
    engine::Collider* monsterCollider = nullptr;
    CameraMover* camera = nullptr;
    Door* farm = nullptr;
    Door* fight = nullptr;
    AdsHelper* ads = nullptr;

    engine::AnalyticsService& Analytics() { return t.engine().system<engine::AnalyticsService>(); }
    // The message line's text while it is shown, empty while it is hidden.
    std::string Message() const { return MessageShown() ? massageText->text : std::string(); }

    engine::BoxCollider* Trigger(GameObject* g, Vector3 size = {2, 2, 2}) {
        auto* c = g->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = true;
        return c;
    }
    // An animator with no controller: the code's parameter writes can be read back.
    engine::Animator* Anim(GameObject* g) { return g->AddComponent<engine::Animator>(); }
    // A template of a thrown visual: a body, a small collider and the component T.
    template <class T>
    engine::Prefab Thrown(const std::string& name, std::shared_ptr<Made> made,
                          std::function<void(T&)> setup = nullptr) {
        return engine::Prefab{name, [made, setup](GameObject& g) {
                                  made->objects.emplace_back(&g);
                                  g.AddComponent<engine::Rigidbody>();
                                  g.AddComponent<engine::SphereCollider>()->radius = 0.1f;
                                  T* c = g.AddComponent<T>();
                                  if (setup) setup(*c);
                              }};
    }

    // Ads facade. Not initialised: no ad is ever ready, rewarded offers are allowed. Ready: the
    // service has loaded a rewarded ad that plays for `display` seconds of real time.
    AdsHelper* MakeAds(bool ready = false, double display = 3.0) {
        auto& s = AdService();
        s.behaviour.loadLatencyMin = s.behaviour.loadLatencyMax = 0.5;
        s.behaviour.rewardedDisplayTime = display;
        s.behaviour.fillRate = 1.0;
        Build([&] { ads = t.Create("AdsHelper")->AddComponent<AdsHelper>(); });
        if (!ready) return ads;
        s.SetNextLoadOutcome(true);
        s.SetNextLoadOutcome(true);
        ads->Init();
        t.Seconds(s.behaviour.initDelay + s.behaviour.loadLatencyMax + 0.1);
        return ads;
    }
    // Plays the ad on screen to its end (reward granted) or closes it early (no reward).
    void FinishAd(bool watch) {
        const auto& b = AdService().behaviour;
        if (!watch) {
            t.Seconds(b.displayDelay + 0.1);
            AdService().CloseAd();
            t.Frame(2);
            return;
        }
        t.Seconds(b.displayDelay + b.rewardedDisplayTime + 0.2);
    }
    bool AdOnScreen() { return AdService().currentAd() != nullptr; }

    // Every event the analytics service has received, in order.
    std::vector<engine::EventRecord> Events(const std::string& name) {
        std::vector<engine::EventRecord> all(Analytics().sent().begin(), Analytics().sent().end());
        all.insert(all.end(), Analytics().pending().begin(), Analytics().pending().end());
        std::vector<engine::EventRecord> out;
        for (auto& e : all)
            if (e.name == name) out.push_back(e);
        return out;
    }

    // The human body is shown (default) or the monster body.
    void ShowMonster(bool on) {
        body->gameObject()->SetActive(!on);
        monster->gameObject()->SetActive(on);
    }
    void PlaceBodyAt(Vector3 p) { player->transform()->SetPosition(p); }

private:
    void BuildMenu() {
        GameObject* ui = BuildMenuRoot();
        resurses = Obj("Resurses", ui)->AddComponent<Resurses>();
        menu->Resurses = resurses;
        levelUI = Obj("LevelUI", ui, false)->AddComponent<Kelvo::UI::LevelUI>();
        menu->levelUI = levelUI;

        GameObject* lp = Obj("LostMonsterPanel", ui, false);
        lostPanel = lp->AddComponent<NextWaveForm>();
        lostCount = Label("Count", lp);
        lostFill = Obj("Fill", lp)->AddComponent<engine::Image>();
        lostPanel->coinsCount = lostCount;
        lostPanel->image = lostFill;
        menu->LostMonsterPanel = lostPanel;
        stages = Obj("Stages", ui)->AddComponent<Stages>();
        menu->Stages = stages;

        GameObject* gp = Obj("GatePanel", ui, false);
        gatePanel = gp->AddComponent<GatePanel>();
        gatePanel->cost = 30;
        gatePanelText = Label("Cost", gp);
        gatePanel->costText = gatePanelText;
        menu->GatePanel = gatePanel;

        GameObject* cp = Obj("ChestPanel", ui, false);
        chestPanel = cp->AddComponent<ChestPanel>();
        chestPanel->index = 3;
        chestPanel->Cost = Label("Cost", cp);
        chestPanel->CostPercent = Label("CostPercent", cp);
        chestNoThanks = Obj("NoThanks", cp, false);
        chestPanel->noThanks = chestNoThanks;
        menu->ChestPanel = chestPanel;

        GameObject* pp = Obj("PiggyBankPanel", ui, false);
        piggyPanel = pp->AddComponent<PiggyBankPanel>();
        piggyPanel->text = Label("Text", pp);
        menu->PiggyBankPanel = piggyPanel;

        GameObject* rp = Obj("ResouresChestPanel", ui, false);
        resPanel = rp->AddComponent<ResouresChestPanel>();
        resPanel->image = Obj("Image", rp)->AddComponent<engine::Image>();
        resPanel->text = Label("Text", rp);
        resPanel->sprites = {"none", "ant", "scorpion", "crab", "bron"};
        menu->ResouresChestPanel = resPanel;

        GameObject* dp = Obj("DeadPanel", ui, false);
        deadPanel = dp->AddComponent<DeadPanel>();
        deadNoThanks = Obj("NoThanks", dp, false);
        deadPanel->noThanks = deadNoThanks;
        menu->DeadPanel = deadPanel;
    }

    void BuildLevel() {
        BuildLevelRoot();
        GameObject* p = Obj("Player");
        auto* rb = p->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        playerCollider = p->AddComponent<engine::CapsuleCollider>();
        GameObject* b = Obj("Body", p);
        bodyCollider = b->AddComponent<engine::BoxCollider>();
        GameObject* mo = Obj("Monster", p, false);
        monsterCollider = mo->AddComponent<engine::BoxCollider>();
        AddPlayer(*p, *b, *mo);
        GameObject* fd = Obj("FarmDoor");
        farm = fd->AddComponent<Door>();
        farm->animator = Anim(fd);
        GameObject* fi = Obj("FightDoor");
        fight = fi->AddComponent<Door>();
        fight->id = Door::kArenaDoor;
        fight->animator = Anim(fi);
        fight->arrow = Obj("FightArrow", fi, false);
        scene->Farm = farm;
        scene->Fight = fight;
        GameObject* cam = Obj("Camera");
        cam->transform()->SetPosition({0, 20, -15});
        camera = cam->AddComponent<CameraMover>();
        camera->player = p;
        camera->speed = 10.f;
        scene->Camera = camera;
    }
};

}  // namespace props_test
