#include "SnapshotCommand.h"

#include "CommandLine.h"

#include <cstdio>

#include "ValuesOption.h"
#include "content/AutoPilot.h"
#include "content/MainScene.h"
#include "content/ReplaySnapshot.h"
#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/replay/WorldState.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
// As `run`: paused game time (advertisements, the death panel) may take this much real time per
// game second before the snapshot is taken anyway.
constexpr double kMostRealPerGameSecond = 4.0;

// Fills the in-memory store from the preference file without touching it: the file is only
// inspected, so even an unreadable file is not moved aside. False (with a line) when the file
// cannot be used.
bool CopyIntoMemory(const std::string& path, engine::PreferenceStore& store) {
    const engine::PreferenceStore file(path, engine::PreferenceStore::Access::Inspect);
    if (file.problem()) {
        std::fprintf(stderr, "beastbrew snapshot: %s\n", file.problem()->c_str());
        return false;
    }
    if (file.unreadable())
        std::fprintf(stderr, "beastbrew snapshot: %s cannot be read (%s); starting from empty preferences\n",
                     path.c_str(), file.unreadable()->c_str());
    for (auto& [k, v] : file.strings()) store.SetString(k, v);
    for (auto& [k, v] : file.ints()) store.SetInt(k, v);
    return true;
}
}  // namespace

SnapshotCommand::SnapshotCommand(CLI::App& app, const std::string& defaultPrefs) : prefs_(defaultPrefs) {
    command_ = app.add_subcommand("snapshot", "play headless and print the world at the end as JSON");
    command_->add_option("--prefs", prefs_, "preference file to start from (read, never written)");
    command_->add_option("--seconds", seconds_, "game seconds to play first")->check(command_line::Seconds(true));
    command_->add_option("--seed", seed_, "random seed")->check(command_line::Seed());
}

int SnapshotCommand::Execute(const std::string& values) const {
    ReplaySnapshot::RegisterAll();
    engine::Engine eng(engine::EngineConfig{0.02, seed_, 1.0 / 3.0});
    eng.SetClock(std::make_unique<engine::SteppedClock>(engine::SystemNow()));
    ValuesOption::Install(eng, values, "values");
    if (!CopyIntoMemory(prefs_, eng.system<engine::Preferences>().store())) return 2;
    // Standard output carries the JSON alone.
    const bool console = engine::Log::Console();
    engine::Log::SetConsole(false);
    MainScene::RegisterAll();
    eng.LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
    AutoPilot pilot(seed_);
    while (engine::Time::timeAsDouble() < seconds_ && eng.unscaledTime() < seconds_ * kMostRealPerGameSecond + 600.0) {
        pilot.Drive();
        eng.Step(kFrame);
    }
    std::printf("%s\n", engine::WorldState::Snapshot(eng).c_str());
    engine::Application::Quit();
    engine::Log::SetConsole(console);
    return 0;
}
