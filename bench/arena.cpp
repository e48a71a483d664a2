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

#include "ArenaGame.h"
#include "engine/core/FrameProfile.h"

using namespace engine;
using Wall = std::chrono::steady_clock;

namespace {

using arena_bench::ArenaGame;

ArenaGame* arena = nullptr;
double totalFrame = 0, totalPhysics = 0, totalBulletOther = 0, totalNavigation = 0;
long totalSeconds = 0;

void BM_ArenaFullWave(benchmark::State& state) {
    if (!arena) arena = new ArenaGame();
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
        phys += FrameProfile::seconds(Work::BulletStep) + FrameProfile::seconds(Work::BulletPairs);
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
