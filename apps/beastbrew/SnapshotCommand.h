#pragma once
// `beastbrew snapshot [--prefs PATH] [--seconds S] [--seed N]`: lets the autoplay bot play
// headless for S seconds of game time on a copy of the preference file held in memory (the file
// itself is never written), then prints the world as JSON: every object by name with its position
// and active flag, the game's own state (scene counters and flags, the player's form and hit
// points, reception points, slots, gates, doors, chests, farm monsters and arena enemies with
// their health and condition) and the preferences with the saved record.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

class SnapshotCommand {
public:
    SnapshotCommand(CLI::App& app, const std::string& defaultPrefs);
    bool Chosen() const { return command_->parsed(); }
    // `values`: the designer values' overrides to build the game with (ValuesOption).
    int Execute(const std::string& values = {}) const;

private:
    CLI::App* command_ = nullptr;
    std::string prefs_;
    double seconds_ = 10;
    uint64_t seed_ = 1;
};
