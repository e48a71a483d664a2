// The default level's arena with a full wave: every one of the five enemy kinds chasing, striking,
// aiming and shooting at the monster body, which circles the arena under the joystick (moving, it
// never stands still for its contact attack, so the wave stays full). Each iteration plays one
// second of game time in frames of 1/60 s and reports, per game second, the wall time of the whole
// frame, of the physics step (Bullet, with the contact callbacks it delivers) and of the
// navigation update (Detour), and the ratio of everything else (engine and game logic) to those
// two libraries measured on the same frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "content/AutoPilot.h"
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

using namespace engine;
using Wall = std::chrono::steady_clock;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
// The wave with every kind (two of each melee kind, a shooter, a gunner and a charger), and the
// record that puts the game there: the tutorial done, four potions installed for the bot to use.
constexpr int kFullWave = 6;
const char* kRecord =
    R"({"Game":{"CurentWave":{"Value":6},"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},)"
    R"("MakeBottels":{"Value":8},"SetStation":[1,2,3,4],"StationPoints":[true,true,true,true],)"
    R"("ReceptionPoints":[true,true,true,true],"Gates":[true,true,true,false]}})";
constexpr float kCircleRadius = 9.f;

class Arena {
public:
    Arena() {
        engine_.system<PhysicsWorld>();
        engine_.system<NavigationWorld>();
        Log::SetConsole(false);
        PlayerPrefs::SetString("Data", kRecord);
        MainScene::RegisterAll();
        engine_.LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
        if (GameObject* go = UI::FindObject("Joystick")) joystick_ = go->GetComponent<Joystick>();
        // The bot transforms with the installed potions; then the monster walks through the arena
        // door into the middle without stopping, so it strikes no one and the wave stays full.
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
    }

    // One game second of circling the arena's middle.
    void PlaySecond() {
        for (int i = 0; i < kFramesPerSecond; ++i) {
            angle_ += 0.02f;
            if (joystick_) joystick_->SetInput(-std::sin(angle_), std::cos(angle_));
            engine_.Step(kFrame);
        }
    }
    int EnemiesAlive() const {
        GameScene* s = GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
        return s ? s->MonstersOnScene : 0;
    }
    bool Monster() const {
        Player* p = PlayerNow();
        return p && p->ModelMonster && p->ModelMonster->gameObject()->activeInHierarchy();
    }

private:
    static Player* PlayerNow() {
        GameScene* s = GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
        return s ? s->Player.get() : nullptr;
    }

    Engine engine_{EngineConfig{0.02, 1, 1.0 / 3.0}};
    Ref<Joystick> joystick_;
    float angle_ = 0.f;
};

Arena* arena = nullptr;
double totalFrame = 0, totalPhysics = 0, totalNavigation = 0;
long totalSeconds = 0;

void BM_ArenaFullWave(benchmark::State& state) {
    if (!arena) arena = new Arena();
    double frame = 0, phys = 0, nav = 0;
    long seconds = 0;
    int enemies = 0;
    for (auto _ : state) {
        LibraryTime::Reset();
        LibraryTime::SetEnabled(true);
        const auto t0 = Wall::now();
        arena->PlaySecond();
        frame += std::chrono::duration<double>(Wall::now() - t0).count();
        LibraryTime::SetEnabled(false);
        phys += LibraryTime::seconds(Library::Physics);
        nav += LibraryTime::seconds(Library::Navigation);
        enemies += arena->EnemiesAlive();
        ++seconds;
    }
    const double libraries = phys + nav;
    state.counters["wall_ms_per_game_s"] = 1000.0 * frame / static_cast<double>(seconds);
    state.counters["physics_share"] = phys / frame;
    state.counters["navigation_share"] = nav / frame;
    state.counters["logic_over_libraries"] = libraries > 0 ? (frame - libraries) / libraries : 0.0;
    state.counters["enemies"] = static_cast<double>(enemies) / static_cast<double>(seconds);
    totalFrame += frame;
    totalPhysics += phys;
    totalNavigation += nav;
    totalSeconds += seconds;
}
BENCHMARK(BM_ArenaFullWave)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (totalSeconds > 0) {
        const double libraries = totalPhysics + totalNavigation;
        const double logic = totalFrame - libraries;
        std::printf("arena, full wave: %.2f ms of wall time per game second; physics (Bullet) %.1f %%, navigation (Detour) "
                    "%.1f %%, engine and game logic %.1f %% = %.2f x the two libraries (goal: at most 0.50)\n",
                    1000.0 * totalFrame / static_cast<double>(totalSeconds), 100.0 * totalPhysics / totalFrame,
                    100.0 * totalNavigation / totalFrame, 100.0 * logic / totalFrame, libraries > 0 ? logic / libraries : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
