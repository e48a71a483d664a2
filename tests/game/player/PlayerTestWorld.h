#pragma once
// A small level for the player and farm-monster tests: the saved record, the application
// controller with its joystick, the UI root with the message line, a level registry, a floor on
// the "Ground" layer with its top at y = 0 and a navigation mesh on it, and builders for the
// player (controller, human body, monster body) and for farm monsters. The record, controller,
// level, floor and player root come from common/GameTestWorld.h.
//
// Objects are built inside one engine build (Build), as a scene file would create them, so every
// reference is wired before any component wakes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/GameTestWorld.h"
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
using game_test::Build;
using game_test::kDeadEnemyLayer;
using game_test::kGroundLayer;
using game_test::kStand;

// The hp display is the human body's.
struct PlayerRig : game_test::PlayerRigBase {
    Animator* humanAnimator = nullptr;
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

class PlayerWorld : public game_test::GameTestWorld {
public:
    PlayerWorld() { Build(te.engine(), [&] { BuildMain(); }); }

    int TutorialStep() { return Game().TutorialStep.Value(); }
    // The latest text of the message line ("" before the first message).
    std::string Massage() const { return massageText->text; }

    GameObject* Floor(Vector3 center = {0, -0.5f, 0}, Vector3 size = {40, 1, 40}) { return AddFloor(center, size); }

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

    InformationMassage* massage = nullptr;
    Text* massageText = nullptr;
    std::vector<GameObject*> lights;

private:
    void BuildMain() {
        GameObject* ui = BuildApp();
        GameObject* line = te.Create("InformationMassage", ui->transform());
        massageText = line->AddComponent<Text>();
        massage = line->AddComponent<InformationMassage>();
        massage->text = massageText;
        menu->InformationMassage = massage;
        GameObject* level = BuildLevel();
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
        const game_test::PlayerRoot root = AddPlayerRoot(r, at, 1.5f);
        r.arrowBig = Child(*root.object, "ArrowBig");
        r.arrowBig->SetActive(false);

        GameObject* human = Child(*root.object, "Human", {0, -kStand, 0});
        r.humanAnimator = human->AddComponent<Animator>();
        AddBodyReach(*human, 1.5f);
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

        GameObject* monsterObject = Child(*root.object, "Monster");
        r.monsterAnimator = monsterObject->AddComponent<Animator>();
        r.monster = monsterObject->AddComponent<PlayerBodyMonster>();
        monsterObject->SetActive(false);

        AddPlayerController(r, root, r.humanAnimator);
        r.player->speed = speed;
        r.player->rotateSpeed = rotateSpeed;
        r.player->arrowBig = r.arrowBig;

        r.body->animator = r.humanAnimator;
        r.body->hpText = r.hpText;
        r.body->hpBar = r.hpBar;
        r.body->axe = r.axe;
        r.body->kirca = r.kirca;
        r.body->maxHp = 100.f;
        r.body->damag = 10.f;
        r.body->regenerateInterval = 3.f;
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
