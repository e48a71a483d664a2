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

#include "ArenaGame.h"
#include "engine/core/FrameProfile.h"

using namespace engine;

namespace {

using arena_bench::ArenaGame;
using arena_bench::kFullWave;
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

struct Measure {
    double cpuPerSecond = 1e9;  // best round
    double enemies = 0;
    double bulletStep = 0, triggers = 0, detour = 0, profiled = 0;
    double triggerCandidates = 0, triggerPairs = 0;
};

// Builds the game with the crowd, plays the measured stretch, then the profiled one.
void Play(int times, int seconds, Measure& m) {
    const DesignValues values = Crowd(times);
    ArenaGame arena(&values, kGatherSeconds);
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
    m.bulletStep = FrameProfile::seconds(Work::BulletStep) + FrameProfile::seconds(Work::BulletPairs);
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
