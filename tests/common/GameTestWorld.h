#pragma once
// What every game-level test world starts from: the saved record, the application controller
// (kept from starting) with its joystick, the UI root, the level registry the controller finds by
// tag, a floor on "Ground" with a navigation mesh on it, and the root of the player rig (the
// solid body, the contact volume and the ground probe). Each test fixture derives from it and
// adds its own UI pieces, level contents and player bodies between these steps.
//
// Header only: the folder's sources go into every test program, engine ones included, and
// those do not link the game libraries this needs.
//
// Objects are built inside one engine build (Build), as a scene file would create them, so every
// reference is wired before any component wakes.
#include <cstdint>
#include <functional>
#include <string>

#include "common/TestEngine.h"
#include "engine/input/Joystick.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/world/GameScene.h"
#include "game/world/Plus.h"

namespace game_test {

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

// The pieces of a player rig every fixture reads; the hp display is the shown body's.
struct PlayerRigBase {
    Player* player = nullptr;
    PlayerBody* body = nullptr;
    PlayerBodyMonster* monster = nullptr;
    Rigidbody* rb = nullptr;
    Animator* monsterAnimator = nullptr;
    Text* hpText = nullptr;
    Image* hpBar = nullptr;
};

// The player's root object and its ground probe, before the bodies are hung under it.
struct PlayerRoot {
    GameObject* object = nullptr;
    Transform* groundPoint = nullptr;
};

class GameTestWorld {
public:
    explicit GameTestWorld(uint64_t seed = 1) : te(seed) {
        LayerMask::Define(kGroundLayer, "Ground");
        LayerMask::Define(kDeadEnemyLayer, "DeadEnemy");
        nav.settings.walkableLayers = LayerMask::GetMask("Ground");
        nav.settings.obstacleLayers = 0;
    }

    GameData& Game() { return SLS::Data().Game; }

    // A box floor on "Ground", built on its own; the navigation mesh is baked separately.
    GameObject* AddFloor(Vector3 center, Vector3 size) {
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

    // A floating-number template whose numbers keep their text.
    static Prefab NumberTemplate(const std::string& name) {
        return Prefab{name, [](GameObject& go) {
                          auto* text = go.AddComponent<Text>();
                          auto* plus = go.AddComponent<Plus>();
                          plus->text = text;
                      }};
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return FramesUntil(done, seconds) >= 0;
    }
    // Frames until the condition holds, counted (-1 when it never did).
    int FramesUntil(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds / testing_support::TestEngine::kFrame + 0.5);
        for (int i = 1; i <= frames; ++i) {
            te.Frame();
            if (done()) return i;
        }
        return -1;
    }

    testing_support::QuietLog quiet;
    testing_support::TestEngine te;
    NavigationWorld& nav = te.engine().system<NavigationWorld>();
    SaveLoadSystem* save = nullptr;
    GameC* app = nullptr;
    Joystick* joystick = nullptr;
    MenuUI* menu = nullptr;
    GameScene* scene = nullptr;

protected:
    // Inside a build: the saved record, the controller and the UI root with its menu. Returns the
    // UI root, for the fixture's own UI pieces.
    GameObject* BuildApp() {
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
        return ui;
    }

    // Inside a build, after BuildApp: the level registry, tagged so the controller finds it.
    GameObject* BuildLevel() {
        GameObject* level = te.Create("GameScene");
        level->tag = GameC::kGameSceneTag;
        scene = level->AddComponent<GameScene>();
        app->GameScene = scene;
        return level;
    }

    GameObject* Child(GameObject& parent, const std::string& name, Vector3 local = {}) {
        GameObject* c = te.Create(name, parent.transform());
        c->transform()->SetLocalPosition(local);
        return c;
    }

    // Inside a build: the player's root at `at` with its upright solid body, the trigger volume
    // of radius `reach` the controller tracks opponents with, and the ground probe.
    PlayerRoot AddPlayerRoot(PlayerRigBase& r, Vector3 at, float reach) {
        PlayerRoot root;
        root.object = te.Create("Player");
        root.object->transform()->SetPosition(at);
        r.rb = root.object->AddComponent<Rigidbody>();
        r.rb->useGravity = false;
        r.rb->constraints = RigidbodyConstraints::FreezeRotation;
        auto* solid = root.object->AddComponent<CapsuleCollider>();
        solid->radius = 0.3f;
        solid->height = 1.2f;
        auto* volume = root.object->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = reach;
        root.groundPoint = Child(*root.object, "GroundPoint")->transform();
        return root;
    }

    // A body's own contact volume: a kinematic body with a trigger sphere of radius `reach`
    // around the character's centre (the body stands kStand below the root).
    static void AddBodyReach(GameObject& body, float reach) {
        auto* rb = body.AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* volume = body.AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = reach;
        volume->center = {0, kStand, 0};
    }

    // Inside a build, once the bodies are made: the controller on the root, wired to both bodies.
    // It starts on the human body's animator; the shown body takes over when it becomes active.
    Player* AddPlayerController(PlayerRigBase& r, const PlayerRoot& root, Animator* humanAnimator) {
        r.player = root.object->AddComponent<Player>();
        r.player->GroundPoint = root.groundPoint;
        r.player->Model = r.body;
        r.player->Body = r.body;
        r.player->ModelMonster = r.monster;
        r.player->animator = humanAnimator;
        r.body->player = r.player;
        r.monster->player = r.player;
        return r.player;
    }
};

}  // namespace game_test
