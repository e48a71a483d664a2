#pragma once
// `beastbrew balance`: plays many games with the autoplay bot and reports what the default
// values (or a values file) do to a player's game.
//
//   beastbrew balance [--seeds N] [--first-seed S] [--minutes T] [--jobs J] [--values FILE] [--out DIR]
//   beastbrew balance --compare FILE_A FILE_B [...]   the same seeds under two value files, side by side
//   beastbrew balance --merge DIR_OR_JSON... [--out DIR]   one report from sweeps made elsewhere
//
// Each game is a separate `beastbrew run` process of this program (fresh record, --offline, a
// fixed clock start, its own seed), so games share nothing and each can be played again with the
// command the report gives. Their event lines and analytics streams are kept under DIR/games/;
// the figures are counted from those files (BalanceGame) into DIR/balance.json and the page
// DIR/report.html (BalanceReport).
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

class BalanceCommand {
public:
    // Registers `balance`, and `--coin-lines` on `run` and `replay` (the coin lines the figures
    // are read from).
    BalanceCommand(CLI::App& app, CLI::App& run, bool& coinLines);
    bool Chosen() const { return command_->parsed(); }
    int Execute() const;

    // The stepped clock's start of every balance game, so each repeats exactly.
    static constexpr double kClockStart = 1700000000;

private:
    CLI::App* command_ = nullptr;
    int seeds_ = 100;
    uint64_t firstSeed_ = 1;
    double minutes_ = 30;
    int jobs_ = 0;
    std::string values_;
    std::vector<std::string> compare_;
    std::vector<std::string> merge_;
    std::string out_ = "balance-report";
};
