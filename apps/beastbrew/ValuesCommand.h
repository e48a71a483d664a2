#pragma once
// `beastbrew values [--json]`: every designer value by name with its default, range and meaning;
// --json prints a values file holding every default, a start for one's own.
#include <CLI/CLI.hpp>

class ValuesCommand {
public:
    explicit ValuesCommand(CLI::App& app);
    bool Chosen() const { return command_->parsed(); }
    int Execute() const;

private:
    CLI::App* command_ = nullptr;
    bool json_ = false;
};
