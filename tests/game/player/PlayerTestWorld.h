#pragma once
// A small level for the player and farm-monster tests: the saved record, the application
// controller with its joystick, the UI root with the message line, a level registry, a floor on
// the "Ground" layer with its top at y = 0 and a navigation mesh on it, and builders for the
// player (controller, human body, monster body) and for farm monsters.
//
// Objects are built inside one engine build (Build), as a scene file would create them, so every
// reference is wired before any component wakes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/TestEngine.h"
#include "engine/anim/Animator.h"
#include "engine/input/Joystick.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/monsters/Ant.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/InformationMassage.h"
#include "game/world/CameraMover.h"
#include "game/world/Door.h"
#include "game/world/Plus.h"
#include "game/world/GameScene.h"

namespace player_test {

using namespace engine;

inline constexpr int kGroundLayer = 8;
inline constexpr int kDeadEnemyLayer = 9;
// The character's origin stands this high above the ground.
inline constexpr float kStand = 0.7f;

// Runs `fill` as one scene build: objects created inside wake together at the end.
inline void Build(Engine& e, const std::function<void()>& fill) {
    e.BeginBuild();
    fill();
    e.EndBuild();
}

struct PlayerRig {
    Player* player = nullptr;
    PlayerBody* body = nullptr;
    PlayerBodyMonster* monster = nullptr;
    Rigidbody* rb = nullptr;
    Animator* humanAnimator = nullptr;
    Animator* monsterAnimator = nullptr;
    Text* hpText = nullptr;
    Image* hpBar = nullptr;
    std::vector<GameObject*> colbas;  // carried-potion objects, kind order
    GameObject* axe = nullptr;
    GameObject* kirca = nullptr;
    GameObject* arrowBig = nullptr;
};

struct AntRig {
    Ant* ant = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    Image* hpBar = nullptr;
    GameObject* hpPanel = nullptr;
    GameObject* model = nullptr;
};

class PlayerWorld {
public:
    PlayerWorld() {
        LayerMask::Define(kGroundLayer, "Ground");
        LayerMask::Define(kDeadEnemyLayer, "DeadEnemy");
        nav.settings.walkableLayers = LayerMask::GetMask("Ground");
        nav.settings.obstacleLayers = 0;
        Build(te.engine(), [&] { BuildMain(); });
    }

    GameData& Game() { return SLS::Data().Game; }
    int TutorialStep() { return Game().TutorialStep.Value(); }
    // The latest text of the message line ("" before the first message).
    std::string Massage() const { return massageText->text; }

    GameObject* Floor(Vector3 center = {0, -0.5f, 0}, Vector3 size = {40, 1, 40}) {
        GameObject* go = nullptr;
        Build(te.engine(), [&] {
            go = te.Create("Floor");
            go->layer = kGroundLayer;
            go->transform()->SetPosition(center);
            go->AddComponent<BoxCollider>()->size = size;
        });
        return go;
    }
    bool BakeNavigation() { return nav.Rebake(); }

    // The player standing at `at` (its origin kStand above the ground under it).
    PlayerRig MakePlayer(Vector3 at, float speed = 4.f, float rotateSpeed = 360.f) {
        PlayerRig r;
        Build(te.engine(), [&] { r = AddPlayer(at, speed, rotateSpeed); });
        return r;
    }

    AntRig MakeAnt(Vector3 at, float goDistance = 6.f, float hp = 30.f, int dropCount = 2) {
        AntRig r;
        Build(te.engine(), [&] { r = AddAnt(at, goDistance, hp, dropCount); });
        return r;
    }

    // Tutorial targets 0..9 spread along +x at y = 0.
    void MakeTutorialTargets(int count = 10) {
        Build(te.engine(), [&] {
            for (int i = 0; i < count; ++i) {
                GameObject* t = te.Create("Tutorial" + std::to_string(i));
                t->transform()->SetPosition({10.f * static_cast<float>(i + 1), 0, 0});
                scene->Tutorial.push_back(t->transform());
            }
        });
    }

    // The farm and arena doors (the arena door has id 1) and the level camera following the
    // player, registered with the level.
    void AddDoorsAndCamera(PlayerRig& r) {
        Build(te.engine(), [&] {
            for (int id : {0, 1}) {
                GameObject* go = te.Create(id == 1 ? "Fight" : "Farm");
                auto* door = go->AddComponent<Door>();
                door->id = id;
                door->animator = go->AddComponent<Animator>();
                (id == 1 ? scene->Fight : scene->Farm) = door;
            }
            GameObject* cam = te.Create("Camera");
            cam->transform()->SetPosition(r.player->transform()->position() + Vector3(0, 12, -8));
            auto* mover = cam->AddComponent<CameraMover>();
            mover->player = r.player->gameObject();
            mover->speed = 20.f;
            scene->Camera = mover;
        });
    }
    int DoorState(const engine::Ref<Door>& door) const { return door->animator->GetInteger("state"); }
    // A floating-number template whose numbers keep their text.
    static Prefab NumberTemplate(const std::string& name) {
        return Prefab{name, [](GameObject& g) {
                          auto* plus = g.AddComponent<Plus>();
                          plus->text = g.AddComponent<Text>();
                      }};
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / testing_support::TestEngine::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            te.Frame();
            if (done()) return true;
        }
        return false;
    }

    testing_support::QuietLog quiet;
    testing_support::TestEngine te;
    NavigationWorld& nav = te.engine().system<NavigationWorld>();
    SaveLoadSystem* save = nullptr;
    GameC* app = nullptr;
    Joystick* joystick = nullptr;
    MenuUI* menu = nullptr;
    InformationMassage* massage = nullptr;
    Text* massageText = nullptr;
    GameScene* scene = nullptr;
    std::vector<GameObject*> lights;

private:
    void BuildMain() {
        save = te.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
        GameObject* appObject = te.Create("GameC");
        joystick = appObject->AddComponent<Joystick>();
        app = appObject->AddComponent<GameC>();
        app->Joystick = joystick;
        // The controller only registers itself: its start-up sequence (level loading) is not
        // part of these tests.
        app->SetEnabled(false);
        GameObject* ui = te.Create("MenuUI");
        menu = ui->AddComponent<MenuUI>();
        GameObject* line = te.Create("InformationMassage", ui->transform());
        massageText = line->AddComponent<Text>();
        massage = line->AddComponent<InformationMassage>();
        massage->text = massageText;
        menu->InformationMassage = massage;
        GameObject* level = te.Create("GameScene");
        level->tag = GameC::kGameSceneTag;
        scene = level->AddComponent<GameScene>();
        app->GameScene = scene;
        for (int i = 0; i < 6; ++i) {
            GameObject* l = te.Create("Light" + std::to_string(i), level->transform());
            l->SetActive(false);
            scene->Lighting.push_back(l);
            lights.push_back(l);
        }
    }

public:
    // The builders behind MakePlayer and MakeAnt, for use inside a larger Build.
    PlayerRig AddPlayer(Vector3 at, float speed = 4.f, float rotateSpeed = 360.f) {
        PlayerRig r;
        GameObject* root = te.Create("Player");
        root->transform()->SetPosition(at);
        r.rb = root->AddComponent<Rigidbody>();
        r.rb->useGravity = false;
        r.rb->constraints = RigidbodyConstraints::FreezeRotation;
        auto* solid = root->AddComponent<CapsuleCollider>();
        solid->radius = 0.3f;
        solid->height = 1.2f;
        auto* reach = root->AddComponent<SphereCollider>();
        reach->isTrigger = true;
        reach->radius = 1.5f;
        GameObject* ground = te.Create("GroundPoint", root->transform());
        r.arrowBig = te.Create("ArrowBig", root->transform());
        r.arrowBig->SetActive(false);

        GameObject* human = te.Create("Human", root->transform());
        human->transform()->SetLocalPosition({0, -kStand, 0});
        r.humanAnimator = human->AddComponent<Animator>();
        auto* humanRb = human->AddComponent<Rigidbody>();
        humanRb->isKinematic = true;
        humanRb->useGravity = false;
        auto* humanReach = human->AddComponent<SphereCollider>();
        humanReach->isTrigger = true;
        humanReach->radius = 1.5f;
        humanReach->center = {0, kStand, 0};
        r.body = human->AddComponent<PlayerBody>();
        r.hpText = te.Create("HpText", human->transform())->AddComponent<Text>();
        r.hpBar = te.Create("HpBar", human->transform())->AddComponent<Image>();
        r.axe = te.Create("Axe", human->transform());
        r.kirca = te.Create("Kirca", human->transform());
        for (int k = 0; k < 4; ++k) {
            GameObject* c = te.Create("Colba" + std::to_string(k + 1), human->transform());
            c->SetActive(false);
            r.colbas.push_back(c);
            r.body->colbas.push_back(c);
        }

        GameObject* monsterObject = te.Create("Monster", root->transform());
        r.monsterAnimator = monsterObject->AddComponent<Animator>();
        r.monster = monsterObject->AddComponent<PlayerBodyMonster>();
        monsterObject->SetActive(false);

        r.player = root->AddComponent<Player>();
        r.player->speed = speed;
        r.player->rotateSpeed = rotateSpeed;
        r.player->GroundPoint = ground->transform();
        r.player->arrowBig = r.arrowBig;
        r.player->Model = r.body;
        r.player->Body = r.body;
        r.player->ModelMonster = r.monster;
        r.player->animator = r.humanAnimator;

        r.body->player = r.player;
        r.body->animator = r.humanAnimator;
        r.body->hpText = r.hpText;
        r.body->hpBar = r.hpBar;
        r.body->axe = r.axe;
        r.body->kirca = r.kirca;
        r.body->maxHp = 100.f;
        r.body->damag = 10.f;
        r.body->regenerateInterval = 3.f;
        r.monster->player = r.player;
        r.monster->animator = r.monsterAnimator;
        return r;
    }

    AntRig AddAnt(Vector3 at, float goDistance = 6.f, float hp = 30.f, int dropCount = 2) {
        AntRig r;
        GameObject* go = te.Create("Ant");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* shape = go->AddComponent<CapsuleCollider>();
        shape->isTrigger = true;
        shape->radius = 0.4f;
        shape->height = 1.f;
        shape->center = {0, 0.5f, 0};
        r.agent = go->AddComponent<NavMeshAgent>();
        r.agent->speed = 3.f;
        r.animator = go->AddComponent<Animator>();
        r.hpPanel = te.Create("HpBarPanel", go->transform());
        r.hpBar = te.Create("HpBar", r.hpPanel->transform())->AddComponent<Image>();
        r.model = te.Create("Model", go->transform());
        GameObject* hitPlace = te.Create("HitPlace", go->transform());
        r.ant = go->AddComponent<Ant>();
        r.ant->Agent = r.agent;
        r.ant->animator = r.animator;
        r.ant->GoDistance = goDistance;
        r.ant->Hp = hp;
        r.ant->Damag = 5.f;
        r.ant->RespTime = 4.f;
        r.ant->HpBarPanel = r.hpPanel;
        r.ant->HpBar = r.hpBar;
        r.ant->HitPlace = hitPlace->transform();
        r.ant->DropCount = dropCount;
        r.ant->mrs.push_back(r.model);
        return r;
    }
};

}  // namespace player_test
