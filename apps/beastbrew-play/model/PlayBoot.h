#pragma once
// Boots the game for the window exactly as the headless runner does (`beastbrew run`): the same
// engine settings, the same preference file, "MainScene" loaded with every level registered. The
// few boot lines are copied from apps/beastbrew/main.cpp rather than shared, so the runner stays
// as it is; keep the two in step.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace play {

class PlayBoot {
public:
    // $XDG_DATA_HOME/beastbrew/prefs.json, else ~/.local/share/beastbrew/prefs.json: the runner's
    // default, so a person continues the game the runner or the bot saved.
    static std::string DefaultPrefsPath();

    // A running engine with "MainScene" requested. `realClock` reads the system clock (a person
    // playing); otherwise the clock starts at the system time and advances with the frames, as in
    // the runner, so fixed-step runs repeat.
    // `values`: checked overrides of the designer values (DesignValueTable), empty for the defaults.
    static std::unique_ptr<engine::Engine> Start(const std::string& prefsPath, uint64_t seed, bool realClock,
                                                 const std::string& values = {});
};

}  // namespace play
