#pragma once
// The default level's arena with its full wave, as the arena and crowd benchmarks play it: every
// one of the five enemy kinds (two of each melee kind, a shooter, a gunner and a charger) chasing,
// striking, aiming and shooting at the monster body, which circles the arena's middle under the
// joystick (moving, it never stands still for its contact attack, so the wave stays full). The
// record puts the game at that wave with the tutorial done and four potions installed; the bot
// transforms with them, then the monster walks through the arena door to the middle.
#include <cmath>

#include "content/AutoPilot.h"
#include "content/DesignValues.h"
#include "content/LevelLayout.h"
#include "content/MainScene.h"
#include "engine/core/Core.h"
#include "engine/input/Joystick.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/app/GameC.h"
#include "game/monsters/DamagMonster.h"
#include "game/player/Player.h"
#include "game/player/PlayerBodyMonster.h"
#include "game/world/GameScene.h"

namespace arena_bench {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
constexpr int kFullWave = 6;
inline const char* kRecord =
    R"({"Game":{"CurentWave":{"Value":6},"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},)"
    R"("MakeBottels":{"Value":8},"SetStation":[1,2,3,4],"StationPoints":[true,true,true,true],)"
    R"("ReceptionPoints":[true,true,true,true],"Gates":[true,true,true,false]}})";
constexpr float kCircleRadius = 9.f;

class ArenaGame {
public:
    // `values`: the designer values to build the level with (the defaults when null);
    // `gatherSeconds`: game seconds played once the monster is in place, before any measuring.
    explicit ArenaGame(const DesignValues* values = nullptr, int gatherSeconds = 0) {
        using namespace engine;
        if (values) DesignValues::Use(engine_, *values);
        engine_.system<PhysicsWorld>();
        engine_.system<NavigationWorld>();
        Log::SetConsole(false);
        PlayerPrefs::SetString("Data", kRecord);
        MainScene::RegisterAll();
        engine_.LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
        if (GameObject* go = UI::FindObject("Joystick")) joystick_ = go->GetComponent<Joystick>();
        AutoPilot pilot(1);
        for (int i = 0; i < 60 * kFramesPerSecond && !Monster(); ++i) {
            pilot.Drive();
            engine_.Step(kFrame);
        }
        if (Player* p = PlayerNow(); p && p->ModelMonster) {
            // The body must outlast the benchmark: no death panel may pause the wave.
            p->ModelMonster->maxHp = 1e9f;
            p->ModelMonster->curentHP = 1e9f;
        }
        const Vector3 way[] = {LevelLayout::kArenaDoor + Vector3{0, 0, 2.5f}, LevelLayout::kArenaStart,
                               LevelLayout::kArenaCenter + Vector3{0, 0, kCircleRadius}};
        for (Vector3 to : way)
            for (int i = 0; i < 20 * kFramesPerSecond; ++i) {
                const Vector3 d = to - PlayerNow()->transform()->position();
                const float len = std::sqrt(d.x * d.x + d.z * d.z);
                if (len < 0.5f) break;
                if (joystick_) joystick_->SetInput(d.x / len, d.z / len);
                engine_.Step(kFrame);
            }
        for (int s = 0; s < gatherSeconds; ++s) PlaySecond();
        enemies_ = 0;
        seconds_ = 0;
    }

    // One game second of circling the arena's middle.
    void PlaySecond() {
        for (int i = 0; i < kFramesPerSecond; ++i) {
            angle_ += 0.02f;
            if (joystick_) joystick_->SetInput(-std::sin(angle_), std::cos(angle_));
            engine_.Step(kFrame);
        }
        enemies_ += EnemiesAlive();
        ++seconds_;
    }
    int EnemiesAlive() const {
        GameScene* s = GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
        return s ? s->MonstersOnScene : 0;
    }
    // Enemies alive, on average over the seconds played since the gathering.
    double MeanEnemies() const { return seconds_ ? static_cast<double>(enemies_) / seconds_ : 0.0; }
    bool Monster() const {
        Player* p = PlayerNow();
        return p && p->ModelMonster && p->ModelMonster->gameObject()->activeInHierarchy();
    }
    engine::PhysicsWorld& physics() { return engine_.system<engine::PhysicsWorld>(); }

private:
    static Player* PlayerNow() {
        GameScene* s = GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
        return s ? s->Player.get() : nullptr;
    }

    engine::Engine engine_{engine::EngineConfig{0.02, 1, 1.0 / 3.0}};
    engine::Ref<engine::Joystick> joystick_;
    float angle_ = 0.f;
    long long enemies_ = 0;
    int seconds_ = 0;
};

}  // namespace arena_bench
