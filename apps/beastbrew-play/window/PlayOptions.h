#pragma once
// How the window runs: which preference file, whether the bot drives, and, for tests and tools,
// a fixed frame time, a run length and a screenshot at the end.
#include <cstdint>
#include <string>

namespace play {

struct PlayOptions {
    std::string prefs;
    uint64_t seed = 1;
    bool bot = false;
    bool fixedStep = false;   // 1/60 s of game time per drawn frame, whatever the wall clock says
    double seconds = 0;       // > 0: quit after this much unscaled game time
    std::string screenshot;   // saved from the last frame before quitting
    std::string record;       // every input of the session, for `beastbrew replay`
    std::string values;       // designer values' overrides, checked canonical JSON (empty: the defaults)
    int width = 540;
    int height = 960;
};

}  // namespace play
