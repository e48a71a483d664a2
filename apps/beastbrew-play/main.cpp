// beastbrew-play: the game in a desktop window.
//
//   beastbrew-play [--prefs PATH] [--bot] [--seed N] [--size WxH]
//                  [--seconds S] [--fixed-step] [--screenshot FILE.png] [--record FILE] [--values FILE]
//
// Boots "MainScene" on the same preference file as `beastbrew run`, so a game the runner or the
// bot saved continues here. Drag with the mouse (or a finger) away from the interface, or hold
// WASD or the arrow keys, to move; click the interface to use it; Escape pauses. --seconds,
// --fixed-step and --screenshot are for tests and tools: quit after S seconds of game time played
// in frames of 1/60 s, saving the last frame (and a note of what was drawn where). --record writes
// every input of the session to FILE when the window closes; `beastbrew replay FILE` plays it.
// --values builds the game with the designer values of a JSON file (`beastbrew values` lists them).
#include <CLI/CLI.hpp>
#include <cstdio>

#include "content/DesignValueTable.h"
#include "engine/platform/PreferenceStore.h"
#include "model/PlayBoot.h"
#include "window/PlayOptions.h"
#include "window/PlayWindow.h"

int main(int argc, char** argv) {
    CLI::App app{"beastbrew: the game in a desktop window"};
    play::PlayOptions o;
    o.prefs = play::PlayBoot::DefaultPrefsPath();
    std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    app.add_option("--prefs", o.prefs, "preference file (default " + o.prefs + ")");
    app.add_flag("--bot", o.bot, "let the autoplay bot drive while you watch");
    app.add_option("--seed", o.seed, "random seed");
    app.add_option("--size", size, "window size in pixels, WxH");
    app.add_option("--seconds", o.seconds, "quit after this many seconds of game time")->check(CLI::PositiveNumber);
    app.add_flag("--fixed-step", o.fixedStep, "play frames of 1/60 s whatever the wall clock says");
    app.add_option("--screenshot", o.screenshot, "save the last frame as this PNG (with a .json note beside it)");
    app.add_option("--record", o.record, "record every input of the session to this file (beastbrew replay plays it)");
    std::string valuesFile;
    app.add_option("--values", valuesFile, "JSON file of designer values to play with (see `beastbrew values`)");
    CLI11_PARSE(app, argc, argv);
    if (!valuesFile.empty()) {
        DesignValues checked;
        std::vector<std::string> errors;
        if (!DesignValueTable::ApplyFile(valuesFile, checked, errors, &o.values)) {
            for (const std::string& e : errors) std::fprintf(stderr, "beastbrew-play: %s: %s\n", valuesFile.c_str(), e.c_str());
            return 2;
        }
    }
    if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) {
        std::fprintf(stderr, "beastbrew-play: --size wants WxH, at least 64x64\n");
        return 2;
    }
    if (!o.screenshot.empty() && o.seconds <= 0) {
        std::fprintf(stderr, "beastbrew-play: --screenshot needs --seconds\n");
        return 2;
    }
    // A preference path that cannot be used (not a regular file, not readable) stops the game
    // before a window opens: playing on would lose every bit of progress. It is only looked at
    // here, so nothing is moved or written.
    if (const engine::PreferenceStore check(o.prefs, engine::PreferenceStore::Access::Inspect); check.problem()) {
        std::fprintf(stderr, "beastbrew-play: the preference file cannot be used: %s; nothing was played or written\n",
                     check.problem()->c_str());
        return 2;
    }
    play::PlayWindow window(o);
    return window.Run();
}
