// beastbrew: the headless runner.
//
//   beastbrew run [--prefs PATH] [--seconds S] [--seed N] [--fresh]
//   beastbrew save show [--prefs PATH]
//   beastbrew save reset [--prefs PATH]
//
// `run` boots "MainScene" on the preference file and plays frames of 1/60 s as fast as it can,
// printing one line per game event. The wall clock is a stepped clock started at the system
// time, so a run is repeatable given its start. The preference file defaults to
// $XDG_DATA_HOME/beastbrew/prefs.json, else ~/.local/share/beastbrew/prefs.json.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/MainScene.h"
#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GameC.h"
#include "game/app/State.h"
#include "game/save/SaveLoadSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr double kFrame = 1.0 / 60.0;

std::string DefaultPrefsPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "beastbrew" / "prefs.json").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "beastbrew" / "prefs.json").string();
    return "beastbrew-prefs.json";
}

void Event(const std::string& line) {
    std::printf("[%8.2f] %s\n", static_cast<double>(Time::time()), line.c_str());
    std::fflush(stdout);
}

// Copies the preference file next to itself with the time in the name; returns the copy's path,
// or an empty string when there was no file.
std::string KeepBackup(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string backup = path + ".backup-" + stamp;
    for (int n = 2; fs::exists(backup); ++n) backup = path + ".backup-" + stamp + "-" + std::to_string(n);
    std::string error;
    if (!WriteFileAtomically(backup, text.str(), &error)) {
        std::fprintf(stderr, "beastbrew: cannot keep a backup: %s\n", error.c_str());
        return "!";
    }
    return backup;
}

// Removes the saved record after keeping a backup of the file. False when the backup failed.
bool ResetRecord(const std::string& path) {
    const std::string backup = KeepBackup(path);
    if (backup == "!") return false;
    PreferenceStore store(path);
    if (!store.HasKey(SaveLoadSystem::DataKey)) {
        std::printf("no saved record in %s\n", path.c_str());
        return true;
    }
    store.DeleteKey(SaveLoadSystem::DataKey);
    if (!store.Save()) return false;
    std::printf("saved record cleared in %s (backup: %s)\n", path.c_str(), backup.c_str());
    return true;
}

int ShowRecord(const std::string& path) {
    PreferenceStore store(path);
    if (!store.HasKey(SaveLoadSystem::DataKey)) {
        std::fprintf(stderr, "no saved record in %s\n", path.c_str());
        return 0;
    }
    std::printf("%s\n", store.GetString(SaveLoadSystem::DataKey).c_str());
    return 0;
}

// Key of the runner's event subscriptions.
const int kWatcher = 0;

// Prints the game's events once the main scene has been built.
void Watch() {
    State::OnStateChanged().Subscribe(&kWatcher, [] {
        State* s = State::CurState();
        Event("state " + (s ? s->ToString() : std::string("none")));
    });
    SceneManager::sceneLoaded().Subscribe(&kWatcher, [](Scene* scene, LoadSceneMode) {
        Event("scene " + scene->name() + " loaded");
        if (scene->name() != MainScene::kName) return;
        if (GameC* c = GameC::Instance()) {
            c->OnInitComplite.Subscribe(&kWatcher, [] { Event("init complete"); });
            c->OnLevelStart.Subscribe(&kWatcher, [](int level) { Event("level " + std::to_string(level) + " started"); });
            c->OnLevelEnd.Subscribe(&kWatcher, [](LevelResult r) { Event(std::string("level ended: ") + ToString(r)); });
            c->OnQuit.Subscribe(&kWatcher, [] { Event("quit"); });
        }
        if (SaveLoadSystem* s = SaveLoadSystem::Instance())
            s->OnSaved.Subscribe(&kWatcher, [s] {
                Event("record saved (level " + std::to_string(s->Data().Game.Level.Value()) + ")");
            });
    });
    SceneManager::sceneUnloaded().Subscribe(&kWatcher, [](Scene* scene) { Event("scene " + scene->name() + " unloaded"); });
}

int Run(const std::string& prefs, double seconds, uint64_t seed, bool fresh) {
    if (fresh && !ResetRecord(prefs)) return 1;
    Engine eng(EngineConfig{0.02, seed, 1.0 / 3.0});
    eng.SetClock(std::make_unique<SteppedClock>(SystemNow()));
    eng.system<Preferences>().Open(prefs);
    Log::SetConsole(false);
    const int sink = Log::AddSink([](LogLevel level, const std::string& line) {
        Event((level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "log: ") + line);
    });
    std::printf("beastbrew: preferences %s, seed %llu, %.1f s\n", prefs.c_str(), static_cast<unsigned long long>(seed),
                seconds);
    Watch();
    MainScene::RegisterAll();
    eng.LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
    eng.RunSeconds(seconds, kFrame);
    Application::Quit();
    if (SaveLoadSystem* s = SaveLoadSystem::Instance(); s && s->HasData())
        Event("ran " + std::to_string(eng.frameCount()) + " frames; level " +
              std::to_string(s->Data().Game.Level.Value()));
    Log::RemoveSink(sink);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"beastbrew: the game, played headless"};
    app.require_subcommand(1);
    std::string prefs = DefaultPrefsPath();
    double seconds = 60;
    uint64_t seed = 1;
    bool fresh = false;

    auto* run = app.add_subcommand("run", "boot the main scene and play headless");
    run->add_option("--prefs", prefs, "preference file (default " + prefs + ")");
    run->add_option("--seconds", seconds, "game seconds to run")->check(CLI::PositiveNumber);
    run->add_option("--seed", seed, "random seed");
    run->add_flag("--fresh", fresh, "start from a fresh record (the old file is backed up)");

    auto* save = app.add_subcommand("save", "inspect or clear the saved record");
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "print the stored record text");
    show->add_option("--prefs", prefs, "preference file");
    auto* reset = save->add_subcommand("reset", "clear the saved record after keeping a backup");
    reset->add_option("--prefs", prefs, "preference file");

    CLI11_PARSE(app, argc, argv);
    if (*run) return Run(prefs, seconds, seed, fresh);
    if (*show) return ShowRecord(prefs);
    if (*reset) return ResetRecord(prefs) ? 0 : 1;
    return 0;
}
