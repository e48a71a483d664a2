// Frame cost of the engine core: N active objects, each with an updating component and a routine
// waiting on a timer, and the cost of resuming a routine next to a virtual Update call. Every heap
// allocation of the program is counted (CountAllocations.h), so a steady-state frame can be
// checked to allocate nothing.
#include <benchmark/benchmark.h>


#include "bench/CountAllocations.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;

struct Ticker : Component {
    float acc = 0;
    void Update() override { acc += Time::deltaTime(); }
    Routine Wait() {
        for (;;) co_await WaitSeconds(0.25f);
    }
};

struct Counter : Component {
    long long n = 0;
    void Update() override { ++n; }
};

struct Resumer : Component {
    long long n = 0;
    Routine EveryFrame() {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }
};

struct World {
    Engine engine{EngineConfig{0.02, 1, 1.0 / 3.0}};
    Scene* scene = &engine.CreateScene("Bench");
};

// N objects with an updating component and a waiting routine.
void BM_Frame(benchmark::State& state) {
    Log::SetConsole(false);
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* t = w.scene->CreateGameObject("obj")->AddComponent<Ticker>();
        t->StartRoutine(t->Wait());
    }
    w.engine.RunFrames(30, kFrame);  // reach the steady state
    long long allocsBefore = alloc_count::count();
    long long frames = 0;
    for (auto _ : state) {
        w.engine.Step(kFrame);
        ++frames;
    }
    long long allocs = alloc_count::count() - allocsBefore;
    state.counters["s_per_object"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N components whose only work is a virtual Update call.
void BM_VirtualUpdate(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.scene->CreateGameObject("obj")->AddComponent<Counter>();
    w.engine.RunFrames(2, kFrame);
    for (auto _ : state) w.engine.Step(kFrame);
    state.counters["s_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VirtualUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N routines resumed every frame (and no Update).
void BM_RoutineResume(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* r = w.scene->CreateGameObject("obj")->AddComponent<Resumer>();
        r->StartRoutine(r->EveryFrame());
    }
    w.engine.RunFrames(2, kFrame);
    for (auto _ : state) w.engine.Step(kFrame);
    state.counters["s_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
