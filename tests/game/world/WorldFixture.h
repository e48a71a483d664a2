#pragma once
// A small level for the world's tests: the main scene's save component, application controller
// (kept from starting, so no level loads) and UI root with the parts the world talks to (message
// line, countdown label, boss indicator, wave panel, stage track, resource entry point), and a
// level root carrying the GameScene with a registered player whose bodies are kept from running.
// Builders add reception points, slots and the station wired as a scene would.
//
// A World started from a stored text is the next launch of the game after the previous World was
// closed (Close() writes the record and hands back the text).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameWorldBase.h"
#include "common/TestEngine.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/Settings.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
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
#include "game/ui/InformationMassage.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/Resurses.h"
#include "game/ui/Stages.h"
#include "game/world/CameraMover.h"
#include "game/world/ColbaPlaceHolder.h"
#include "game/world/Door.h"
#include "game/world/GameScene.h"
#include "game/world/ReceptionPoint.h"
#include "game/world/TransformationStation.h"

namespace world_test {

using engine::GameObject;
using engine::Vector3;

// Everything one reception point shows, for the tests to read.
struct PointParts {
    ReceptionPoint* point = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* resText = nullptr;
    engine::Text* costText = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    GameObject* arrow = nullptr;
    GameObject* panel = nullptr;
    GameObject* cloth = nullptr;
    GameObject* icon = nullptr;
    GameObject* lock = nullptr;
    GameObject* colba = nullptr;
    int* thrown = nullptr;  // part visuals created so far
    float Liquid() const { return renderer->material()->GetFloat("_Fill"); }
};

struct PointSpec {
    int id = 0;
    ResType type = ResType::Ant;
    int cost = 0;
    float maxRes = 10.f;
    float makeTime = 20.f;
    bool isActive = false;
    bool colbaActive = true;
};

class World : public world_fixture::GameWorldBase {
public:
    explicit World(const std::string& stored = {}) {
        Open(stored, [&] {
            BuildMenu();
            BuildLevel();
        });
    }
    // The level goes before the main scene, as when a level scene is unloaded.
    ~World() {
        engine::Destroy(level);
        t.Frame();
    }

    std::vector<GameObject*> lights;
    std::vector<GameObject*> tutorial;

    // The message line's last text, shown or not.
    std::string Message() const { return massageText->text; }

    GameObject* Hidden(const std::string& name, GameObject* parent = nullptr) { return Obj(name, parent, false); }

    // A reception point wired as in the level, registered in GameScene::points.
    PointParts MakePoint(const PointSpec& s) {
        PointParts p;
        auto thrown = std::make_shared<int>(0);
        Build([&] {
            GameObject* go = Obj("Point" + std::to_string(s.id));
            auto* col = go->AddComponent<engine::BoxCollider>();
            col->isTrigger = true;
            p.point = go->AddComponent<ReceptionPoint>();
            ReceptionPoint& r = *p.point;
            r.curentType = s.type;
            r.cost = s.cost;
            r.maxRes = s.maxRes;
            r.makeTime = s.makeTime;
            r.id = s.id;
            r.isActive = s.isActive;
            p.bar = Obj("Bar", go)->AddComponent<engine::Image>();
            r.fillBar = p.bar;
            p.renderer = go->AddComponent<engine::MeshRenderer>();
            r.meshRenderer = p.renderer;
            r.anim = Obj("Anim", go)->AddComponent<engine::Animation>();
            r.animRnk = Obj("AnimRnk", go)->AddComponent<engine::Animation>();
            p.colba = Obj("Colba", go);
            p.colba->SetActive(s.colbaActive);
            r.Colba = p.colba;
            p.resText = Label("ResText", go);
            r.resText = p.resText;
            p.costText = Label("CostText", go);
            r.costText = p.costText;
            p.panel = Hidden("Panel", go);
            r.panel = p.panel;
            p.cloth = Obj("Cloth", go);
            r.cloth = p.cloth;
            p.arrow = Hidden("Arrow", go);
            r.arrow = p.arrow;
            p.icon = Hidden("Icon", go);
            r.icon = p.icon;
            p.lock = Obj("Lock", go);
            r.Lock = p.lock;
            r.hP = Label("HP", go);
            r.damag = Label("Damag", go);
            r.flyObj = engine::Prefab{"PartVisual", [thrown](GameObject& g) {
                                          ++*thrown;
                                          g.AddComponent<engine::Rigidbody>();
                                      }};
            scene->points.push_back(p.point);
        });
        thrown_.push_back(thrown);
        p.thrown = thrown.get();
        return p;
    }

    // The transformation station with n slots (ids 0..n-1), registered in GameScene.
    TransformationStation* MakeStation(int n = 4) {
        Build([&] {
            GameObject* go = Obj("Station");
            station = go->AddComponent<TransformationStation>();
            station->animatorColba = go->AddComponent<engine::Animator>();
            station->arrow = Hidden("StationArrow", go);
            station->arrowButton = Hidden("ButtonArrow", go);
            for (int id = 0; id < n; ++id) {
                GameObject* s = Obj("Slot" + std::to_string(id), go);
                auto* slot = s->AddComponent<ColbaPlaceHolder>();
                slot->id = id;
                slot->station = station;
                slot->animator = s->AddComponent<engine::Animator>();
                for (int k = 0; k < 4; ++k) {
                    GameObject* model = Hidden("Potion" + std::to_string(k + 1), s);
                    model->AddComponent<engine::MeshRenderer>();
                    slot->colbas.push_back(model);
                }
                slot->colba = Hidden("Colba", s);
                slot->panel = Hidden("Panel", s);
                slot->arrow = Hidden("Arrow", s);
                slot->Lock = Obj("Lock", s);
                slot->costText = Label("Cost", s);
                station->colbas.push_back(slot);
                scene->colbas.push_back(slot);
            }
            scene->Station = station;
        });
        return station;
    }
    // The ads facade, created but not initialised: no ad is ever ready, and its interstitial
    // timer shows whether a cooldown restart or an interstitial request happened.
    AdsHelper* MakeAds() {
        t.engine().system<engine::Settings>().Set(AdsSettings::kEchoServer, server.Url("/ok"));
        AdsHelper* ads = nullptr;
        Build([&] { ads = t.Create("AdsHelper")->AddComponent<AdsHelper>(); });
        return ads;
    }
    // The ads facade initialised with an interstitial and a rewarded ad loaded; a shown rewarded ad
    // grants its reward after about a second and a half and closes at two.
    AdsHelper* MakeReadyAds() {
        AdsHelper* ads = MakeAds();
        auto& service = t.engine().system<engine::AdsMediationService>();
        service.behaviour.loadLatencyMin = service.behaviour.loadLatencyMax = 0.5;
        service.behaviour.rewardedDisplayTime = 2;
        service.SetNextLoadOutcome(true);
        service.SetNextLoadOutcome(true);
        ads->Init();
        t.Seconds(service.behaviour.initDelay + 0.6);
        return ads;
    }

    // Wave objects with their kill targets, all inactive, registered in the scene.
    std::vector<GameObject*> MakeWaves(const std::vector<int>& counts) {
        std::vector<GameObject*> waves;
        Build([&] {
            for (size_t i = 0; i < counts.size(); ++i) {
                waves.push_back(Hidden("Wave" + std::to_string(i)));
                scene->Wave.push_back(waves.back());
                scene->WaveCount.push_back(counts[i]);
            }
        });
        return waves;
    }

    ColbaPlaceHolder* Slot(int id) const { return scene->colbas[static_cast<size_t>(id)].get(); }
    TransformationStation* station = nullptr;

private:
    void BuildMenu() {
        GameObject* ui = BuildMenuRoot();
        lostPanel = Obj("LostMonsterPanel", ui)->AddComponent<NextWaveForm>();
        menu->LostMonsterPanel = lostPanel;
        stages = Obj("Stages", ui)->AddComponent<Stages>();
        menu->Stages = stages;
        resurses = Obj("Resurses", ui)->AddComponent<Resurses>();
        menu->Resurses = resurses;
    }
    void BuildLevel() {
        BuildLevelRoot();
        for (int i = 0; i < 10; ++i) tutorial.push_back(Obj("Tutorial" + std::to_string(i)));
        for (GameObject* g : tutorial) scene->Tutorial.push_back(g->transform());
        for (int i = 0; i < 6; ++i) {
            lights.push_back(Hidden("Light" + std::to_string(i)));
            scene->Lighting.push_back(lights.back());
        }
        GameObject* p = Obj("Player");
        GameObject* b = Obj("Body", p);
        std::vector<GameObject*> carried;
        for (int k = 1; k <= 4; ++k) carried.push_back(Hidden("Carried" + std::to_string(k), b));
        GameObject* mo = Obj("Monster", p);
        AddPlayer(*p, *b, *mo);
        for (GameObject* g : carried) body->colbas.push_back(g);
        monster->boosters = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}};
        scene->Farm = Obj("FarmDoor")->AddComponent<Door>();
        scene->Fight = Obj("FightDoor")->AddComponent<Door>();
        scene->Fight->id = 1;
        scene->Camera = Obj("Camera")->AddComponent<CameraMover>();
    }

    std::vector<std::shared_ptr<int>> thrown_;
};

}  // namespace world_test
