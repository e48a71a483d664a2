#pragma once
// What the world's test levels share: the main scene's save component, application controller
// (kept from starting, so no level loads) and UI root with its message line, countdown label and
// boss indicator, and a level root carrying the GameScene with a registered player whose two
// bodies are kept from running. Each fixture adds its own UI panels, level contents and colliders
// around these steps, and its own ads set-up.
//
// A level started from a stored text is the next launch of the game after the previous one was
// closed (Close() writes the record and hands back the text).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/TestEngine.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/LoopbackHttpServer.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/app/GameC.h"
#include "game/app/MenuUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/ui/InformationMassage.h"
#include "game/ui/NextWaveForm.h"
#include "game/ui/Resurses.h"
#include "game/ui/Stages.h"
#include "game/world/GameScene.h"

namespace world_fixture {

using engine::GameObject;

class GameWorldBase {
public:
    GameWorldBase(const GameWorldBase&) = delete;
    GameWorldBase& operator=(const GameWorldBase&) = delete;

    testing_support::QuietLog quiet;
    testing_support::LoopbackHttpServer server;  // the ads' connectivity check answers here
    testing_support::TestEngine t;

    SaveLoadSystem* save = nullptr;
    GameC* app = nullptr;
    MenuUI* menu = nullptr;
    InformationMassage* massage = nullptr;
    engine::Text* massageText = nullptr;
    engine::Text* cd = nullptr;
    GameObject* bossIcon = nullptr;
    NextWaveForm* lostPanel = nullptr;
    Stages* stages = nullptr;
    Resurses* resurses = nullptr;

    GameObject* level = nullptr;
    GameScene* scene = nullptr;
    Player* player = nullptr;
    PlayerBody* body = nullptr;
    PlayerBodyMonster* monster = nullptr;

    GameData& Game() { return SLS::Data().Game; }
    engine::AdsMediationService& AdService() { return t.engine().system<engine::AdsMediationService>(); }
    bool MessageShown() const { return massage->gameObject()->activeSelf(); }
    // Writes the record and returns its stored text: what the next launch reads. Between frames,
    // as when the application quits.
    std::string Close() {
        SLS::Save();
        save->Flush();
        return engine::PlayerPrefs::GetString("Data");
    }

    template <class F>
    void Build(F&& f) {
        t.engine().BeginBuild();
        f();
        t.engine().EndBuild();
    }
    // A child of `parent` (the level root when none), active or not.
    GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* g = t.Create(name, (parent ? parent : level)->transform());
        g->SetActive(active);
        return g;
    }
    engine::Text* Label(const std::string& name, GameObject* parent = nullptr) {
        return Obj(name, parent)->AddComponent<engine::Text>();
    }

protected:
    GameWorldBase() = default;

    // Starts the level from `stored` (when given): in one build the save component, the
    // controller and whatever `parts` adds (the fixture's UI and level), then the controller is
    // pointed at the level's GameScene.
    void Open(const std::string& stored, const std::function<void()>& parts) {
        if (!stored.empty()) engine::PlayerPrefs::SetString("Data", stored);
        Build([&] {
            save = t.Create("SaveLoad")->AddComponent<SaveLoadSystem>();
            app = t.Create("GameC")->AddComponent<GameC>();
            app->SetEnabled(false);  // no start-up sequence, no level load
            parts();
        });
        app->GameScene = scene;
    }

    // Inside a build: the UI root with its menu, the hidden message line and countdown label, and
    // the boss indicator. Returns the UI root, for the fixture's own panels.
    GameObject* BuildMenuRoot() {
        GameObject* ui = t.Create("MenuUI");
        menu = ui->AddComponent<MenuUI>();
        GameObject* m = Obj("InformationMassage", ui, false);
        massageText = m->AddComponent<engine::Text>();
        massage = m->AddComponent<InformationMassage>();
        massage->text = massageText;
        menu->InformationMassage = massage;
        cd = Obj("CD", ui, false)->AddComponent<engine::Text>();
        menu->CD = cd;
        bossIcon = Obj("Boss", ui);
        menu->Boss = bossIcon;
        return ui;
    }

    // Inside a build: the level root, tagged so the controller finds it, with its GameScene.
    void BuildLevelRoot() {
        level = t.Create("Level");
        level->tag = "GameScene";
        scene = level->AddComponent<GameScene>();
    }

    // Inside a build: the player's components on the root and its two bodies (all kept from
    // running), the arena start point and the wiring between them and the scene. The fixture
    // makes the objects first, so it can give them their colliders.
    void AddPlayer(GameObject& root, GameObject& human, GameObject& beast) {
        player = root.AddComponent<Player>();
        player->SetEnabled(false);
        body = human.AddComponent<PlayerBody>();
        body->SetEnabled(false);
        monster = beast.AddComponent<PlayerBodyMonster>();
        monster->SetEnabled(false);
        player->StartArenaPosition = Obj("ArenaStart")->transform();
        player->Teleport = engine::Prefab{"Teleport", [](GameObject&) {}};
        player->Model = body;
        player->Body = body;
        player->ModelMonster = monster;
        body->player = player;
        scene->Player = player;
    }
};

}  // namespace world_fixture
