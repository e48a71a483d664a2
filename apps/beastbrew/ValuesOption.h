#pragma once
// `--values FILE` on `run`, `replay` and `snapshot`: a JSON file of designer values (names from
// `beastbrew values`) that the game is built with instead of the defaults. The file is read and
// checked before anything runs; a refused file stops the command with one line per fault. The
// checked overrides travel as a canonical JSON text: `run --record` keeps it in the recording, and
// `replay` builds the recorded game with it (or with its own --values, which then differs).
#include <CLI/CLI.hpp>
#include <string>

namespace engine {
class Engine;
}

class ValuesOption {
public:
    // Adds the option to each of the app's subcommands of these names that exist.
    void AddTo(CLI::App& app, std::initializer_list<const char*> commands);
    bool given() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Reads and checks the file (nothing to do without one). False, with the faults on standard
    // error, when it is refused.
    bool Load();
    // The overrides, canonical; empty without a file or when it changes nothing.
    const std::string& text() const { return text_; }

    // Builds the engine's game with these overrides (none: the defaults). False, with the faults
    // on standard error naming `source`, when they are refused.
    static bool Install(engine::Engine& engine, const std::string& text, const std::string& source);

private:
    std::string path_;
    std::string text_;
};
