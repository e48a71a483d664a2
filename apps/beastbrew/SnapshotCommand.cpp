#include "SnapshotCommand.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ValuesOption.h"
#include "content/AutoPilot.h"
#include "content/MainScene.h"
#include "content/ReplaySnapshot.h"
#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/replay/WorldState.h"

namespace {
namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;
// As `run`: paused game time (advertisements, the death panel) may take this much real time per
// game second before the snapshot is taken anyway.
constexpr double kMostRealPerGameSecond = 4.0;

// Fills the in-memory store from the preference file without touching it: the store reads a
// private copy, so even an unreadable file is not moved aside.
void CopyIntoMemory(const std::string& path, engine::PreferenceStore& store) {
    if (!fs::exists(path)) return;
    const fs::path dir = fs::temp_directory_path() / ("beastbrew-snapshot-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path copy = dir / "prefs.json";
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        const engine::PreferenceStore file(copy.string());
        for (auto& [k, v] : file.strings()) store.SetString(k, v);
        for (auto& [k, v] : file.ints()) store.SetInt(k, v);
    } else {
        std::fprintf(stderr, "beastbrew snapshot: cannot read %s: %s\n", path.c_str(), ec.message().c_str());
    }
    fs::remove_all(dir, ec);
}
}  // namespace

SnapshotCommand::SnapshotCommand(CLI::App& app, const std::string& defaultPrefs) : prefs_(defaultPrefs) {
    command_ = app.add_subcommand("snapshot", "play headless and print the world at the end as JSON");
    command_->add_option("--prefs", prefs_, "preference file to start from (read, never written)");
    command_->add_option("--seconds", seconds_, "game seconds to play first")->check(CLI::NonNegativeNumber);
    command_->add_option("--seed", seed_, "random seed");
}

int SnapshotCommand::Execute(const std::string& values) const {
    ReplaySnapshot::RegisterAll();
    engine::Engine eng(engine::EngineConfig{0.02, seed_, 1.0 / 3.0});
    eng.SetClock(std::make_unique<engine::SteppedClock>(engine::SystemNow()));
    ValuesOption::Install(eng, values, "values");
    CopyIntoMemory(prefs_, eng.system<engine::Preferences>().store());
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
