/*
 * Picks the preference path and builds an engine ready for its first frame. Start sets the clock,
 * opens the preferences and applies the designer values before it requests the scene, so all of
 * them are in place when the scene loads.
 */
#include "model/PlayBoot.h"

#include <cstdlib>
#include <filesystem>

#include "content/DesignValueTable.h"
#include "content/MainScene.h"
#include "engine/platform/PlayerPrefs.h"

namespace play {

namespace fs = std::filesystem;

std::string PlayBoot::DefaultPrefsPath() {
    // A variable set to an empty string counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "beastbrew" / "prefs.json").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "beastbrew" / "prefs.json").string();
    return "beastbrew-prefs.json";
}

std::unique_ptr<engine::Engine> PlayBoot::Start(const std::string& prefsPath, uint64_t seed, bool realClock,
                                                const std::string& values) {
    auto eng = std::make_unique<engine::Engine>(engine::EngineConfig{0.02, seed, 1.0 / 3.0});
    if (realClock) eng->SetClock(std::make_unique<engine::SystemClock>());
    else eng->SetClock(std::make_unique<engine::SteppedClock>(engine::SystemNow()));
    eng->system<engine::Preferences>().Open(prefsPath);
    if (!values.empty()) {
        DesignValues v;
        std::vector<std::string> errors;
        // When Apply returns false, its errors are dropped here and the engine keeps the default
        // values.
        if (DesignValueTable::Apply(values, v, errors)) DesignValues::Use(*eng, v);
    }
    MainScene::RegisterAll();
    eng->LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
    return eng;
}

}  // namespace play
