// The default level's arena with a full wave: every one of the five enemy kinds chasing, striking,
// aiming and shooting at the monster body, which circles the arena under the joystick (moving, it
// never stands still for its contact attack, so the wave stays full). Each iteration plays one
// second of game time in frames of 1/60 s and reports, per game second, the wall time of the whole
// frame, of the physics library's step (Bullet), of its other calls (moving proxies, rays), of the
// navigation library's queries (Detour), and the frame as a multiple of its floor, the physics
// step plus the navigation queries measured on the same frames. The engine's trigger tests run
// inside Bullet's narrow phase but are the engine's work: they count as engine time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "content/AutoPilot.h"
#include "engine/core/FrameProfile.h"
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
double totalFrame = 0, totalPhysics = 0, totalBulletOther = 0, totalNavigation = 0;
long totalSeconds = 0;

void BM_ArenaFullWave(benchmark::State& state) {
    if (!arena) arena = new Arena();
    double frame = 0, phys = 0, other = 0, nav = 0;
    long seconds = 0;
    int enemies = 0;
    for (auto _ : state) {
        FrameProfile::Reset();
        FrameProfile::SetEnabled(true);
        const auto t0 = Wall::now();
        arena->PlaySecond();
        frame += std::chrono::duration<double>(Wall::now() - t0).count();
        FrameProfile::SetEnabled(false);
        phys += FrameProfile::seconds(Work::BulletStep);
        other += FrameProfile::seconds(Work::Bullet);
        nav += FrameProfile::seconds(Work::Detour);
        enemies += arena->EnemiesAlive();
        ++seconds;
    }
    const double floor = phys + nav;
    state.counters["wall_ms_per_game_s"] = 1000.0 * frame / static_cast<double>(seconds);
    state.counters["physics_step_share"] = phys / frame;
    state.counters["navigation_share"] = nav / frame;
    state.counters["frame_over_floor"] = floor > 0 ? frame / floor : 0.0;
    state.counters["enemies"] = static_cast<double>(enemies) / static_cast<double>(seconds);
    totalFrame += frame;
    totalPhysics += phys;
    totalBulletOther += other;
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
        const double floor = totalPhysics + totalNavigation;
        std::printf("arena, full wave: %.2f ms of wall time per game second; Bullet step %.1f %%, Bullet's other calls %.1f %%, "
                    "Detour %.1f %%, engine and game logic %.1f %%; the frame costs %.2f x its floor (Bullet step + Detour)\n",
                    1000.0 * totalFrame / static_cast<double>(totalSeconds), 100.0 * totalPhysics / totalFrame,
                    100.0 * totalBulletOther / totalFrame, 100.0 * totalNavigation / totalFrame,
                    100.0 * (totalFrame - floor - totalBulletOther) / totalFrame, floor > 0 ? totalFrame / floor : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
