#pragma once
// The runner's recording commands and options:
//   beastbrew run ... [--record FILE] [--clock-start T] [--offline]
//   beastbrew replay FILE [--check] [--trace] [--verbose]
//   (both: [--dump-frame N PATH], the world state a frame's hash covers, as JSON, for a diff)
//   beastbrew snapshot [--prefs PATH] [--seconds S] [--seed N]
// `run --record` and `replay` are runs of main.cpp's Run with a ReplayRunMode; `snapshot` is
// SnapshotCommand. `replay` prints the event lines of the run it replays; --check compares the
// final saved record and world hash with the recorded ones and exits 1 on any difference;
// --trace names the first frame whose world differs. A file it cannot read exits 2.
#include <CLI/CLI.hpp>
#include <string>

#include "ReplayRunMode.h"
#include "SnapshotCommand.h"

class ReplayCommands {
public:
    ReplayCommands(CLI::App& app, CLI::App& run, const std::string& defaultPrefs);

    bool replayChosen() const { return replay_->parsed(); }
    bool snapshotChosen() const { return snapshot_.Chosen(); }
    // What the chosen run or replay records or plays back; label names the run for the file.
    ReplayRunMode::Options RunMode(const std::string& label) const;
    // replay --verbose: also the engine's log, state changes and scene loads.
    bool verbose() const { return verbose_; }
    int Snapshot(const std::string& values = {}) const { return snapshot_.Execute(values); }

private:
    CLI::App* replay_ = nullptr;
    std::string record_;
    double clockStart_ = 0;
    CLI::Option* clockStartOption_ = nullptr;
    std::string file_;
    bool check_ = false, trace_ = false, verbose_ = false, offline_ = false;
    std::vector<std::string> dump_;
    SnapshotCommand snapshot_;
};
