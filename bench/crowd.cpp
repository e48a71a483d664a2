// How the cost of the default level's arena grows with its crowd: the wave with every kind (two of
// each melee kind, a shooter, a gunner and a charger) played as built, and with every one of its
// spawn points repeated K times (the designer values' wave foes and kills multiplied), so K times
// the enemies chase, strike, aim and shoot at the monster body, which circles the arena's middle
// under the joystick (moving, it never stands still for its contact attack, so the wave stays
// full, and the crowd bunches up behind it). Each game is built in turn in the same process (one
// engine runs at a time) and played the same way: frames of 1/60 s, a few game seconds to let the
// crowd gather, then the measured stretch. The cost is the thread's CPU time per game second;
// the result is its ratio between the two crowds, measured in this one run. Pin it to one core:
//   taskset -c 2 build/release/bench_crowd [--times K] [--seconds S] [--rounds R]
// `--only K` plays just the game with K times the crowd, for a profiler.
// A second stretch of each game is played with the frame profile on and prints the shares of the
// physics library's step, the engine's trigger tests and the navigation library's queries.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "content/AutoPilot.h"
#include "content/DesignValues.h"
#include "content/LevelLayout.h"
#include "content/MainScene.h"
#include "engine/core/Core.h"
#include "engine/core/FrameProfile.h"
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

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerSecond = 60;
constexpr int kFullWave = 6;
// The record that puts the game at that wave: the tutorial done, four potions installed for the
// bot to use.
const char* kRecord =
    R"({"Game":{"CurentWave":{"Value":6},"TutorialStep":{"Value":14},"Tutor":{"Value":false},"FirstStart":{"Value":false},)"
    R"("MakeBottels":{"Value":8},"SetStation":[1,2,3,4],"StationPoints":[true,true,true,true],)"
    R"("ReceptionPoints":[true,true,true,true],"Gates":[true,true,true,false]}})";
constexpr float kCircleRadius = 9.f;
constexpr int kGatherSeconds = 5;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The default values with the full wave's spawn points repeated `times` times.
DesignValues Crowd(int times) {
    DesignValues v = DesignValues::Defaults();
    DesignValues::WaveValues& w = v.waves[kFullWave];
    std::vector<DesignValues::Foe> foes;
    for (int k = 0; k < times; ++k) foes.insert(foes.end(), w.foes.begin(), w.foes.end());
    w.foes = foes;
    w.kills *= times;
    return v;
}

class Arena {
public:
    explicit Arena(int times) {
        DesignValues::Use(engine_, Crowd(times));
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
        for (int s = 0; s < kGatherSeconds; ++s) PlaySecond();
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
    double MeanEnemies() const { return seconds_ ? static_cast<double>(enemies_) / seconds_ : 0.0; }
    bool Monster() const {
        Player* p = PlayerNow();
        return p && p->ModelMonster && p->ModelMonster->gameObject()->activeInHierarchy();
    }
    PhysicsWorld& physics() { return engine_.system<PhysicsWorld>(); }

private:
    static Player* PlayerNow() {
        GameScene* s = GameC::Instance() ? GameC::Instance()->GameScene.get() : nullptr;
        return s ? s->Player.get() : nullptr;
    }

    Engine engine_{EngineConfig{0.02, 1, 1.0 / 3.0}};
    Ref<Joystick> joystick_;
    float angle_ = 0.f;
    long long enemies_ = 0;
    int seconds_ = 0;
};

struct Measure {
    double cpuPerSecond = 1e9;  // best round
    double enemies = 0;
    double bulletStep = 0, triggers = 0, detour = 0, profiled = 0;
    double triggerCandidates = 0, triggerPairs = 0;
};

// Builds the game with the crowd, plays the measured stretch, then the profiled one.
void Play(int times, int seconds, Measure& m) {
    Arena arena(times);
    const double start = CpuSeconds();
    for (int s = 0; s < seconds; ++s) arena.PlaySecond();
    m.cpuPerSecond = std::min(m.cpuPerSecond, (CpuSeconds() - start) / seconds);
    m.enemies = arena.MeanEnemies();

    FrameProfile::Reset();
    FrameProfile::SetEnabled(true);
    double candidates = 0, pairs = 0;
    const int profiled = std::max(1, seconds / 2);
    for (int s = 0; s < profiled; ++s) {
        arena.PlaySecond();
        const auto st = arena.physics().stats();
        candidates += st.triggerCandidates;
        pairs += st.triggerPairs;
    }
    FrameProfile::SetEnabled(false);
    m.profiled = FrameProfile::total();
    m.bulletStep = FrameProfile::seconds(Work::BulletStep);
    m.triggers = FrameProfile::seconds(Work::Triggers);
    m.detour = FrameProfile::seconds(Work::Detour);
    m.triggerCandidates = candidates / profiled;
    m.triggerPairs = pairs / profiled;
}

void Print(const char* label, const Measure& m) {
    std::printf("  %-4s %6.1f enemies: %8.2f ms CPU per game second; Bullet step %4.1f %%, trigger tests %4.1f %%, "
                "Detour %4.1f %%; %.0f trigger candidates and %.0f pairs inside per step\n",
                label, m.enemies, m.cpuPerSecond * 1e3, 100 * m.bulletStep / m.profiled, 100 * m.triggers / m.profiled,
                100 * m.detour / m.profiled, m.triggerCandidates, m.triggerPairs);
}

}  // namespace

int main(int argc, char** argv) {
    int times = 10, seconds = 20, rounds = 2, only = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int v = std::atoi(argv[i + 1]);
        if (v <= 0) {
            std::fprintf(stderr, "bench_crowd: %s needs a positive number\n", argv[i]);
            return 2;
        }
        if (!std::strcmp(argv[i], "--times")) times = v;
        else if (!std::strcmp(argv[i], "--seconds")) seconds = v;
        else if (!std::strcmp(argv[i], "--rounds")) rounds = v;
        else if (!std::strcmp(argv[i], "--only")) only = v;
        else {
            std::fprintf(stderr, "usage: bench_crowd [--times K] [--seconds S] [--rounds R] [--only K]\n");
            return 2;
        }
    }
    Log::SetConsole(false);
    if (only > 0) {  // one game with K times the crowd, for a profiler
        Measure m;
        Play(only, seconds, m);
        Print("", m);
        return 0;
    }
    Measure one, many;
    for (int r = 0; r < rounds; ++r) {
        std::fprintf(stderr, "bench_crowd: round %d of %d\n", r + 1, rounds);
        Play(1, seconds, one);
        Play(times, seconds, many);
    }
    std::printf("arena, the full wave and %dx its enemies, %d game seconds each after %d to gather, best of %d rounds:\n",
                times, seconds, kGatherSeconds, rounds);
    Print("1x", one);
    char label[16];
    std::snprintf(label, sizeof label, "%dx", times);
    Print(label, many);
    std::printf("  %.2fx the cost per game second for %.2fx the enemies (linear: %dx, goal: at most %.0fx)\n",
                many.cpuPerSecond / one.cpuPerSecond, many.enemies / std::max(1.0, one.enemies), times, times * 1.1);
    return 0;
}
