// The whole game as the headless runner plays it: "MainScene" from a fresh record, the autoplay bot
// at the joystick and the buttons, the runner's report watching every frame, web requests failing
// as offline, frames of 1/60 s. It plays the same stretch of game time twice in one process:
//   1. plain: game seconds per CPU second, and the heap allocations of each frame (every malloc,
//      calloc, realloc and aligned allocation in the program, which every form of new goes
//      through), over the whole game and over the steady frames (no scene load, no object made
//      or destroyed);
//   2. profiled: the frame's shares (the physics library's step, the step's broadphase pass that
//      the engine runs after it, the library's other calls, the navigation library, the trigger
//      tests, the rest of the engine, game code, the bot, the runner) and the frame's cost as a
//      multiple of its floor, the physics step with its broadphase pass plus the navigation
//      queries of the same frames. The shares are sampled: a timer on the process's
//      CPU time interrupts it some thousands of times a second and counts the kind of work
//      running (FrameProfile tracking, which costs a store per scope, where timing every one of
//      the thousands of hook calls a frame makes would weigh more than much of what it times).
//
//   bench_game [--seconds S] [--seed N] [--sites K]
// --sites K also prints the K call stacks that allocate most in steady frames (addresses; feed
// them to addr2line -fCe with the library named).
#include <dlfcn.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/AutoPilot.h"
#include "content/MainScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Core.h"
#include "engine/core/FrameProfile.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"

// The runner's report is the runner's own per-frame work; it is compiled in here so that its cost
// is part of the frame measured.
#include "apps/beastbrew/RunReport.cpp"

#include "bench/CountAllocations.h"

using namespace engine;

namespace {
// ---- Sampling the kind of work running ----------------------------------------------------------
std::array<std::atomic<long long>, FrameProfile::kKinds> gSamples{};
timer_t gTimer{};

void OnSample(int, siginfo_t* info, void*) {
    const long long weight = 1 + (info ? std::max(0, info->si_overrun) : 0);
    gSamples[static_cast<size_t>(FrameProfile::current())].fetch_add(weight, std::memory_order_relaxed);
}

void StartSampling() {
    for (auto& s : gSamples) s = 0;
    struct sigaction sa {};
    sa.sa_sigaction = OnSample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGPROF, &sa, nullptr);
    sigevent ev{};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGPROF;
    timer_create(CLOCK_PROCESS_CPUTIME_ID, &ev, &gTimer);
    itimerspec period{};
    period.it_interval.tv_nsec = 100'000;  // every 0.1 ms of CPU time, or as often as the kernel's tick allows
    period.it_value.tv_nsec = 100'000;
    timer_settime(gTimer, 0, &period, nullptr);
}

void StopSampling() {
    timer_delete(gTimer);
    signal(SIGPROF, SIG_IGN);
}

constexpr double kFrame = 1.0 / 60.0;
// What every request hears: the runner's offline answer.
constexpr std::string_view kOfflineAnswer = "offline: the request was not sent";
// A fixed start of the wall clock, so both passes (and every run) play the same game.
constexpr double kClockStart = 1.7e9;

double CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Options {
    double seconds = 1800;
    uint64_t seed = 1;
    int sites = 0;
};

struct PassResult {
    double gameSeconds = 0, cpuSeconds = 0;
    long long frames = 0, allocations = 0;
    long long steadyFrames = 0, steadyAllocations = 0, steadyFramesAllocating = 0;
    std::array<long long, FrameProfile::kKinds> samples{};
};

// Objects made or destroyed (a scene load among them) in a frame: not a steady frame. Both are
// counted, so a frame that makes one object and destroys another is not taken for a steady one.
struct WorldMark {
    uint64_t made = 0, destroyed = 0;
    bool operator==(const WorldMark&) const = default;
};
WorldMark WorldNow(const Engine& e) { return {e.objectsMade(), e.destroyVersion()}; }

PassResult Play(const Options& o, bool profiled) {
    PassResult r;
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("bench-game-" + std::to_string(::getpid()) + ".json")).string();
    std::filesystem::remove(prefs);
    {
        Engine eng(EngineConfig{0.02, o.seed, 1.0 / 3.0});
        eng.SetClock(std::make_unique<SteppedClock>(kClockStart));
        eng.systemCreated.Subscribe(&r, [](EngineSystem& s) {
            if (auto* web = dynamic_cast<WebRequestSystem*>(&s)) web->offline = true;
        });
        eng.system<Preferences>().Open(prefs);
        Log::SetConsole(false);
        std::FILE* sink = std::fopen("/dev/null", "w");
        MainScene::RegisterAll();
        eng.LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
        AutoPilot pilot(o.seed);
        RunReport report(sink);
        FrameProfile::SetTracking(profiled);
        if (profiled) StartSampling();
        const double cpu0 = CpuNow();
        WorldMark world = WorldNow(eng);
        while (Time::timeAsDouble() < o.seconds) {
            const long long before = alloc_count::count();
            {
                FrameProfile::Scope bot(Work::Bot);
                pilot.Drive();
            }
            if (WebRequestSystem* web = eng.findSystem<WebRequestSystem>())
                web->DeliverWaiting(true, 0, kOfflineAnswer);
            eng.Step(kFrame);
            {
                FrameProfile::Scope runner(Work::Runner);
                report.Poll();
            }
            const long long made = alloc_count::count() - before;
            ++r.frames;
            r.allocations += made;
            if (!profiled) {
                const WorldMark nowWorld = WorldNow(eng);
                const bool steady = nowWorld == world && r.frames > 60;
                world = nowWorld;
                if (steady) {
                    ++r.steadyFrames;
                    r.steadyAllocations += made;
                    if (made) ++r.steadyFramesAllocating;
                }
                // The stacks of a steady frame are kept; those of any other frame are dropped.
                if (alloc_count::sites) {
                    alloc_count::sampling = false;
                    if (steady) alloc_count::KeepSampled();
                    else alloc_count::DropSampled();
                    alloc_count::sampling = true;
                }
            }
        }
        alloc_count::sampling = false;
        r.cpuSeconds = CpuNow() - cpu0;
        if (profiled) StopSampling();
        FrameProfile::SetTracking(false);
        r.gameSeconds = Time::timeAsDouble();
        for (size_t k = 0; k < FrameProfile::kKinds; ++k) r.samples[k] = gSamples[k].load();
        std::fclose(sink);
    }
    std::filesystem::remove(prefs);
    return r;
}

const char* kKindNames[] = {"other engine", "Bullet step", "Bullet other", "Bullet step's pair pass", "Detour", "trigger tests", "game", "bot", "runner"};
static_assert(std::size(kKindNames) == FrameProfile::kKinds);

void PrintSites(int count) {
    std::vector<std::pair<long long, alloc_count::Site>> top;
    for (auto& [s, n] : *alloc_count::sites) top.push_back({n, s});
    std::sort(top.begin(), top.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::printf("allocating call stacks in steady frames (count, then addresses innermost first):\n");
    for (int i = 0; i < count && i < static_cast<int>(top.size()); ++i) {
        std::printf("%8lld ", top[static_cast<size_t>(i)].first);
        const alloc_count::Site& s = top[static_cast<size_t>(i)].second;
        for (int d = 2; d < s.n; ++d) {
            Dl_info info{};
            if (dladdr(s.pcs[d], &info) && info.dli_fname)
                std::printf(" %s+%#lx", std::strrchr(info.dli_fname, '/') ? std::strrchr(info.dli_fname, '/') + 1 : info.dli_fname,
                            static_cast<unsigned long>(static_cast<char*>(s.pcs[d]) - static_cast<char*>(info.dli_fbase)));
            else
                std::printf(" %p", s.pcs[d]);
        }
        std::printf("\n");
    }
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {  // a flag without its value, or --help
            std::fprintf(stderr, "usage: bench_game [--seconds S] [--seed N] [--sites K]\n");
            return a == "--help" ? 0 : 2;
        }
        if (a == "--seconds") o.seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (a == "--seed") o.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (a == "--sites") o.sites = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: bench_game [--seconds S] [--seed N] [--sites K]\n");
            return 2;
        }
    }
    if (o.sites > 0) alloc_count::sites = new std::map<alloc_count::Site, long long>();
    std::printf("game, default level, bot playing, seed %" PRIu64 ", %.0f s of game time\n", o.seed, o.seconds);
    const PassResult plain = Play(o, false);
    const PassResult prof = Play(o, true);
    const double frames = static_cast<double>(plain.frames);
    std::printf("speed: %.1f game s per CPU s (%.2f us of CPU per frame)\n", plain.gameSeconds / plain.cpuSeconds,
                1e6 * plain.cpuSeconds / frames);
    std::printf("allocations: %.2f per frame over the whole game (%lld in %lld frames); steady frames: %.3f per frame, "
                "%lld of %lld frames allocate\n",
                static_cast<double>(plain.allocations) / frames, plain.allocations, plain.frames,
                plain.steadyFrames ? static_cast<double>(plain.steadyAllocations) / static_cast<double>(plain.steadyFrames) : 0.0,
                plain.steadyFramesAllocating, plain.steadyFrames);
    double total = 0;
    for (long long s : prof.samples) total += static_cast<double>(s);
    const double perFrame = 1e6 * prof.cpuSeconds / static_cast<double>(prof.frames);
    std::printf("shares of the profiled frame (%.2f us of CPU per frame, %.0f samples):", perFrame, total);
    for (size_t k = 0; k < FrameProfile::kKinds; ++k)
        std::printf(" %s %.1f %%%s", kKindNames[k], total > 0 ? 100.0 * static_cast<double>(prof.samples[k]) / total : 0.0,
                    k + 1 < FrameProfile::kKinds ? "," : "\n");
    // The step's pair pass is the library's own broadphase work for the step, which the engine runs
    // right after it rather than inside it; the multiple without it is printed as well.
    const auto samples = [&](Work w) { return static_cast<double>(prof.samples[static_cast<size_t>(w)]); };
    const double floor = samples(Work::BulletStep) + samples(Work::BulletPairs) + samples(Work::Detour);
    const double floorWithoutPass = floor - samples(Work::BulletPairs);
    std::printf("floor (Bullet step with its pair pass + Detour): %.2f us per frame; the frame costs %.2f x its floor "
                "(%.2f x without the pair pass)\n",
                total > 0 ? perFrame * floor / total : 0.0, floor > 0 ? total / floor : 0.0,
                floorWithoutPass > 0 ? total / floorWithoutPass : 0.0);
    if (plain.frames != prof.frames) std::printf("note: the passes played %lld and %lld frames\n", plain.frames, prof.frames);
    if (alloc_count::sites) {
        PrintSites(o.sites);
        if (alloc_count::pendingLost.load() > 0)
            std::printf("(%lld stacks did not fit the buffer of a frame and are not listed)\n",
                        alloc_count::pendingLost.load());
    }
    return 0;
}
