// beastbrew: the headless runner. Creates an engine, loads the main scene and runs frames.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "engine/core/Core.h"

using namespace engine;

namespace {
struct Heartbeat : Component {
    int frames = 0;
    void Start() override { std::printf("[%7.2f] %s started\n", Time::time(), name().c_str()); }
    void Update() override { ++frames; }
};

int Run(double seconds, uint64_t seed) {
    Engine eng(EngineConfig{0.02, seed, 1.0 / 3.0});
    eng.RegisterScene("MainScene", [](Scene& s) { s.CreateGameObject("Heartbeat")->AddComponent<Heartbeat>(); });
    eng.sceneLoaded.Subscribe(&eng, [](Scene* s, LoadSceneMode) {
        std::printf("[%7.2f] scene %s loaded (%zu objects)\n", Time::time(), s->name().c_str(), s->objects().size());
    });
    eng.LoadSceneAsync("MainScene", LoadSceneMode::Single);
    const double frame = 1.0 / 60.0;
    eng.RunSeconds(seconds, frame);
    std::printf("[%7.2f] ran %llu frames\n", Time::time(), static_cast<unsigned long long>(eng.frameCount()));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"beastbrew: the game, played headless"};
    app.require_subcommand(1);
    double seconds = 5;
    uint64_t seed = 1;
    auto* run = app.add_subcommand("run", "run the game headless");
    run->add_option("--seconds", seconds, "game seconds to run")->check(CLI::PositiveNumber);
    run->add_option("--seed", seed, "random seed");
    CLI11_PARSE(app, argc, argv);
    if (*run) return Run(seconds, seed);
    return 0;
}
