// Frame cost of navigation agents: N agents on a 100 x 100 floor with a grid of obstacles, each
// choosing a new far-off destination once a second (spread over the frames), walking between. The
// per-agent cost of 200 agents against 20 shows whether the cost grows faster than the count; the
// ratio is printed at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kGround = 8;

// Re-paths its agent once a second, on its own frame of the second.
struct Repather : Component {
    NavMeshAgent* agent = nullptr;
    const std::vector<Vector3>* targets = nullptr;
    int phase = 0, frame = 0, next = 0;
    void Update() override {
        if (frame++ % 60 != phase) return;
        agent->SetDestination((*targets)[static_cast<size_t>(next)]);
        next = (next + 7) % static_cast<int>(targets->size());
    }
};

struct Level {
    Engine engine{EngineConfig{0.02, 1, 1.0 / 3.0}};
    Scene* scene = &engine.CreateScene("Bench");
    NavigationWorld& nav = engine.system<NavigationWorld>();
    std::vector<Vector3> targets;
    std::vector<BoxCollider*> boxes;

    Level() {
        Log::SetConsole(false);
        LayerMask::Define(kGround, "Ground");
        nav.settings.walkableLayers = LayerMask::GetMask("Ground");
        nav.settings.obstacleLayers = LayerMask::GetMask("Default");
        Box({0, -0.5f, 0}, {100, 1, 100}, kGround);
        for (int x = 0; x < 7; ++x)
            for (int z = 0; z < 7; ++z)
                Box({-42.f + 14.f * x, 1, -42.f + 14.f * z}, {4, 2, x % 2 ? 8.f : 3.f}, 0);
        nav.Rebake();
        // The frames measure the agents alone: the colliders have done their part in the bake.
        for (BoxCollider* c : boxes) c->SetEnabled(false);
        RandomGenerator rng(7);
        while (targets.size() < 256) {
            const auto coord = [&] { return static_cast<float>(rng.NextDouble() * 96.0 - 48.0); };
            Vector3 p{coord(), 0, coord()};
            if (auto hit = NavMesh::SamplePosition(p, 0.5f)) targets.push_back(hit->position);
        }
    }
    void Box(Vector3 c, Vector3 size, int layer) {
        GameObject* g = scene->CreateGameObject("Box");
        g->layer = layer;
        g->transform()->SetPosition(c);
        boxes.push_back(g->AddComponent<BoxCollider>());
        boxes.back()->size = size;
    }
    // Agent k of n takes the start, the targets and the re-path frame of agent k * 200 / n of the
    // largest run, so every run walks the same mix of paths.
    void AddAgents(int n) {
        for (int k = 0; k < n; ++k) {
            const int i = k * (200 / n);
            GameObject* g = scene->CreateGameObject("Agent");
            g->transform()->SetPosition(targets[static_cast<size_t>((i * 37) % targets.size())]);
            auto* r = g->AddComponent<Repather>();
            r->agent = g->AddComponent<NavMeshAgent>();
            r->targets = &targets;
            r->phase = i % 60;
            r->next = (i * 11 + 5) % static_cast<int>(targets.size());
        }
    }
};

void BM_Agents(benchmark::State& state) {
    Level level;
    const int n = static_cast<int>(state.range(0));
    level.AddAgents(n);
    level.engine.RunFrames(120, kFrame);  // everyone walking
    for (auto _ : state) level.engine.Step(kFrame);
    state.counters["s_per_agent"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Repeated, and compared by the medians: the machine's other work makes a single run noisy.
BENCHMARK(BM_Agents)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Bake(benchmark::State& state) {
    Level level;
    for (BoxCollider* c : level.boxes) c->SetEnabled(true);
    for (auto _ : state) level.nav.Rebake();
    state.counters["polygons"] = level.nav.bakeStats().polygons;
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);

// Prints the per-agent cost ratio of 200 agents against 20 (medians of the repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            auto it = r.counters.find("s_per_agent");
            if (it == r.counters.end()) continue;
            const std::string& name = r.run_name.function_name + "/" + r.run_name.args;
            perAgent_[name] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto small = perAgent_.find("BM_Agents/20");
        auto large = perAgent_.find("BM_Agents/200");
        if (small == perAgent_.end() || large == perAgent_.end() || small->second <= 0) return;
        const double ratio = large->second / small->second;
        std::printf("per-agent cost, 200 agents against 20: %.2fx; whole frame: %.1fx for 10x the agents (limit 12x)\n",
                    ratio, ratio * 10.0);
    }

private:
    std::map<std::string, double> perAgent_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
