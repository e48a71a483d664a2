// Fixed-step cost of the physics world with N dynamic bodies and N trigger volumes: each body is
// a ball rolling on a shared floor around its own trigger box, driven by a velocity write every
// step, so it enters and leaves the box eight times a turn (enter, stay and exit callbacks, floor
// contacts, velocity writes and the pull back into Transforms all take part). The field grows
// with N at constant density. The run ends with the cost ratio of the 10-times case, measured in
// this one run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
constexpr double kStep = 0.02;
constexpr float kCell = 4.f;
constexpr float kOrbit = 1.5f;

struct Orbiter : Component {
    Rigidbody* rb = nullptr;
    Vector3 centre{};
    float phase = 0.f;
    void FixedUpdate() override {
        phase += 2.f * static_cast<float>(kStep);  // a turn in about 3 s
        rb->SetVelocity({-std::sin(phase) * kOrbit * 2.f, rb->velocity().y, std::cos(phase) * kOrbit * 2.f});
    }
};

struct ZoneCounter : Component {
    long long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider*) override { ++exits; }
};

struct Field {
    Engine engine{EngineConfig{kStep, 1, 1.0 / 3.0}};
    Scene* scene = &engine.CreateScene("Bench");
    std::vector<ZoneCounter*> zones;

    explicit Field(int n) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        const float extent = side * kCell;
        GameObject* floor = scene->CreateGameObject("Floor");
        floor->transform()->SetPosition({extent * 0.5f, -0.5f, extent * 0.5f});
        floor->AddComponent<BoxCollider>()->size = {extent + kCell, 1.f, extent + kCell};
        for (int i = 0; i < n; ++i) {
            const Vector3 centre{(static_cast<float>(i % side) + 0.5f) * kCell, 0.f,
                                 (static_cast<float>(i / side) + 0.5f) * kCell};
            GameObject* zone = scene->CreateGameObject("Zone");
            zone->transform()->SetPosition(centre + Vector3{0, 1, 0});
            auto* box = zone->AddComponent<BoxCollider>();
            box->size = {2, 2, 2};
            box->isTrigger = true;
            zones.push_back(zone->AddComponent<ZoneCounter>());

            GameObject* ball = scene->CreateGameObject("Ball");
            // Phases spread evenly around the turn (golden-ratio steps), the same mix at any N.
            const float start = 6.2831853f * std::fmod(0.618034f * static_cast<float>(i), 1.f);
            ball->transform()->SetPosition(centre + Vector3{std::cos(start) * kOrbit, 0.4f, std::sin(start) * kOrbit});
            ball->AddComponent<SphereCollider>()->radius = 0.4f;
            auto* orbit = ball->AddComponent<Orbiter>();
            orbit->rb = ball->AddComponent<Rigidbody>();
            orbit->rb->constraints = RigidbodyConstraints::FreezeRotation;
            orbit->centre = centre;
            orbit->phase = start;
        }
    }
    long long Events() const {
        long long e = 0;
        for (auto* z : zones) e += z->enters + z->exits;
        return e;
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Log::SetConsole(false);
    const int n = static_cast<int>(state.range(0));
    Field f(n);
    f.engine.RunFrames(100, kStep);  // settle on the floor, get every ball going
    const long long eventsBefore = f.Events();
    PhysicsWorld& world = f.engine.system<PhysicsWorld>();
    double inside = 0, touching = 0, tests = 0;
    for (auto _ : state) {
        f.engine.Step(kStep);  // one fixed step per frame
        const auto stats = world.stats();
        inside += stats.triggerPairs;
        touching += stats.collisionPairs;
        tests += stats.triggerCandidates;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["s_per_body"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["enter_exit_per_step"] = static_cast<double>(f.Events() - eventsBefore) / steps;
    // Averages per step: trigger pairs inside, solid pairs touching, exact trigger tests run.
    state.counters["inside"] = inside / steps;
    state.counters["touching"] = touching / steps;
    state.counters["exact_tests"] = tests / steps;
}
BENCHMARK(BM_PhysicsFixedStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Cost of one fixed step of each field, measured in alternating rounds so that both sizes see the
// same machine (other work on it slows both alike); the best round of each counts.
struct Interleaved {
    double smallStep = 0, largeStep = 0;
};

// Thread CPU time: time spent waiting for a core on a busy machine does not count.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double TimeSteps(Field& f, int steps) {
    const double start = CpuSeconds();
    for (int i = 0; i < steps; ++i) f.engine.Step(kStep);
    return (CpuSeconds() - start) / steps;
}

Interleaved MeasureInterleaved(int rounds) {
    Field small(100), large(1000);
    small.engine.RunFrames(100, kStep);
    large.engine.RunFrames(100, kStep);
    Interleaved best{1e9, 1e9};
    for (int r = 0; r < rounds; ++r) {
        best.smallStep = std::min(best.smallStep, TimeSteps(small, 200));
        best.largeStep = std::min(best.largeStep, TimeSteps(large, 20));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // `bench_physics --field N STEPS`: only builds the field of N bodies and runs it for STEPS
    // fixed steps after settling, for a profiler to count one size at a time.
    if (argc == 4 && std::string_view(argv[1]) == "--field") {
        Log::SetConsole(false);
        Field f(std::max(1, std::atoi(argv[2])));
        f.engine.RunFrames(100, kStep);
        f.engine.RunFrames(std::max(1, std::atoi(argv[3])), kStep);
        std::printf("%lld enters and exits\n", f.Events());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::SetConsole(false);
    const Interleaved m = MeasureInterleaved(40);
    std::printf("fixed step, 1000 vs 100 bodies (and as many triggers), CPU time, best of 40 alternating rounds:\n");
    std::printf("  %.0f us vs %.0f us: %.2fx the cost (linear: 10x, goal: at most 11x)\n", m.largeStep * 1e6,
                m.smallStep * 1e6, m.largeStep / m.smallStep);
    std::printf("  per body: %.0f ns at 100, %.0f ns at 1000\n", m.smallStep / 100 * 1e9, m.largeStep / 1000 * 1e9);
    return 0;
}
