// beastbrew: the headless runner.
//
//   beastbrew run [--prefs PATH] [--seconds S] [--seed N] [--events PATH] [--fresh] [--verbose]
//                 [--record FILE] [--clock-start T] [--offline] [--dump-frame N PATH]
//   beastbrew replay FILE [--check] [--trace] [--verbose] [--dump-frame N PATH]
//   beastbrew snapshot [--prefs PATH] [--seconds S] [--seed N]
//   (run, replay and snapshot: [--values FILE], designer values to play with; see ValuesOption.h)
//   beastbrew values [--json]
//   beastbrew balance [--seeds N] [--minutes T] [--jobs J] [--values FILE] [--out DIR] (BalanceCommand.h)
//   beastbrew save show [--prefs PATH]
//   beastbrew save reset [--prefs PATH]
//
// `run` boots "MainScene" and lets the autoplay bot play, with the joystick and the on-screen
// buttons only, for S seconds of game time (30 minutes by default), frames of 1/60 s as fast as
// the machine allows. It prints one line per event that matters and a summary. Without --prefs it
// plays from a fresh record in a new file (its path is printed, so a later run can continue it);
// with --prefs it continues the record in that file. --events appends every analytics and
// app event to a JSON Lines file. The wall clock is a stepped clock started at the system time,
// so a run is repeatable given its start. --record writes every input of the run to a file that
// `replay` plays back headless (see ReplayCommands.h); `snapshot` prints the world as JSON.
// SIGINT and SIGTERM end a run after the frame in progress, as its end of --seconds does: the
// game quits and saves, the recording is finished, and the exit code is 128 + the signal.
// `save` works on $XDG_DATA_HOME/beastbrew/prefs.json,
// else ~/.local/share/beastbrew/prefs.json, unless --prefs names another file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <chrono>
#include <csignal>
#include <unistd.h>

#include "BalanceCommand.h"
#include "CommandLine.h"
#include "ReplayCommands.h"
#include "RunReport.h"
#include "ValuesCommand.h"
#include "ValuesOption.h"
#include "content/AutoPilot.h"
#include "content/MainScene.h"
#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppEventsService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SafeFile.h"
#include "game/app/GameC.h"
#include "game/app/State.h"
#include "game/save/SaveLoadSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kDefaultSeconds = 30 * 60;
// Paused game time (advertisements, the death panel) does not count toward the run; this much
// real time per game second is the most a run may take before it gives up.
constexpr double kMostRealPerGameSecond = 4.0;
// With --verbose, where the bot is and what it does, at least this often (game seconds).
constexpr double kTraceEvery = 5.0;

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

// Copies the preference file next to itself under a name of its own; returns the copy's path,
// an empty string when there was nothing to copy, or nullopt (with a line) when it failed.
std::optional<std::string> KeepBackup(const std::string& path) {
    const FileText file = ReadRegularFile(path, PreferenceStore::kMostFileBytes, Links::Refuse);
    // A file too large to read is moved aside whole when the store opens it.
    if (file.status == FileText::Status::Missing || file.status == FileText::Status::TooLarge) return std::string();
    std::string error = file.error;
    if (file.ok())
        if (auto backup = WriteAside(path, "backup", file.text, &error)) return backup;
    std::fprintf(stderr, "beastbrew: cannot keep a backup: %s\n", error.c_str());
    return std::nullopt;
}

// Removes the saved record after keeping a backup of the file. False when the backup failed.
bool ResetRecord(const std::string& path) {
    const std::optional<std::string> backup = KeepBackup(path);
    if (!backup) return false;
    PreferenceStore store(path);
    if (store.problem()) {
        std::fprintf(stderr, "beastbrew: the preference file cannot be used: %s; nothing was changed\n",
                     store.problem()->c_str());
        return false;
    }
    if (!store.HasKey(SaveLoadSystem::DataKey)) {
        std::printf("no saved record in %s\n", path.c_str());
        return true;
    }
    store.DeleteKey(SaveLoadSystem::DataKey);
    if (!store.Save()) return false;
    std::printf("saved record cleared in %s%s\n", path.c_str(),
                backup->empty() ? "" : (" (backup: " + *backup + ")").c_str());
    return true;
}

// Prints the stored record text. It only reads: an unreadable file is reported, never moved.
int ShowRecord(const std::string& path) {
    const PreferenceStore store(path, PreferenceStore::Access::Inspect);
    if (store.problem()) {
        std::fprintf(stderr, "beastbrew save show: %s\n", store.problem()->c_str());
        return 1;
    }
    if (store.unreadable()) {
        std::fprintf(stderr, "beastbrew save show: %s cannot be read (%s); it is left as it is\n", path.c_str(),
                     store.unreadable()->c_str());
        return 1;
    }
    if (!store.HasKey(SaveLoadSystem::DataKey)) {
        std::fprintf(stderr, "no saved record in %s\n", path.c_str());
        return 0;
    }
    std::printf("%s\n", store.GetString(SaveLoadSystem::DataKey).c_str());
    return 0;
}

// Key of the runner's event subscriptions.
const int kWatcher = 0;

// SIGINT or SIGTERM received: the handler only notes it; the frame loop ends after the frame it
// is in and the run quits as at its end, so the saved record and the recording are complete.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void NoteStopSignal(int sig) { gStopSignal = sig; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    action.sa_flags = SA_RESETHAND;  // a second signal ends the process at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

struct RunOptions {
    std::string prefs;
    bool prefsGiven = false;
    double seconds = kDefaultSeconds;
    uint64_t seed = 1;
    bool fresh = false;
    bool verbose = false;
    bool coinLines = false;
    std::string events;
    ReplayRunMode::Options mode;  // recording the run, or replaying a recording
};

// A new file for a run from a fresh record.
std::string FreshPrefsPath() {
    const fs::path dir = fs::temp_directory_path() / "beastbrew";
    std::error_code ec;
    fs::create_directories(dir, ec);
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return (dir / ("run-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".json")).string();
}

// With --verbose: the state machine and the scene loads.
void Watch() {
    State::OnStateChanged().Subscribe(&kWatcher, [] {
        State* s = State::CurState();
        Event("state " + (s ? s->ToString() : std::string("none")));
    });
    SceneManager::sceneLoaded().Subscribe(&kWatcher, [](Scene* scene, LoadSceneMode) { Event("scene " + scene->name() + " loaded"); });
    SceneManager::sceneUnloaded().Subscribe(&kWatcher, [](Scene* scene) { Event("scene " + scene->name() + " unloaded"); });
}

int Run(RunOptions o) {
    ReplayRunMode mode(o.mode);
    if (!mode.Load()) return 2;
    // The events file is checked (and a new one made) before anything plays or is written, so a
    // path that cannot take the events stops the run instead of losing them silently.
    if (!o.events.empty()) {
        std::string error;
        const int fd = OpenRegularForWriting(o.events, WriteMode::Append, &error);
        if (fd < 0) {
            std::fprintf(stderr, "beastbrew: the events file cannot be used: %s; nothing was played or written\n",
                         error.c_str());
            return 2;
        }
        ::close(fd);
    }
    if (mode.replaying()) o.seconds = std::numeric_limits<double>::infinity();  // the recording ends it
    else if (!o.prefsGiven) o.prefs = FreshPrefsPath();
    else if (o.fresh && !ResetRecord(o.prefs)) return 1;
    Engine eng(mode.Config(o.seed));
    if (!mode.Prepare(eng, o.prefs)) return 2;
    if (!o.events.empty()) {
        eng.system<AnalyticsService>().SetEventsFile(o.events);
        eng.system<AppEventsService>().SetEventsFile(o.events);
    }
    Log::SetConsole(false);
    const int sink = o.verbose ? Log::AddSink([](LogLevel level, const std::string& line) {
        Event((level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "log: ") + line);
    })
                               : Log::AddSink([](LogLevel level, const std::string& line) {
                                     if (level != LogLevel::Info) Event((level == LogLevel::Error ? "error: " : "warning: ") + line);
                                 }, LogLevel::Warning);
    if (mode.replaying())
        std::printf("beastbrew: %s\n", mode.Describe().c_str());
    else
        std::printf("beastbrew: preferences %s, seed %llu, %.0f s of game time\n", o.prefs.c_str(),
                    static_cast<unsigned long long>(o.seed), o.seconds);
    if (o.verbose) Watch();
    MainScene::RegisterAll();
    eng.LoadSceneAsync(MainScene::kName, LoadSceneMode::Single);
    AutoPilot pilot(o.seed);
    RunReport report;
    report.SetCoinLines(o.coinLines);
    const auto wallStart = std::chrono::steady_clock::now();
    const double realLimit = o.seconds * kMostRealPerGameSecond + 600.0;
    std::string activity;
    double nextTrace = 0;
    CatchStopSignals();
    while (Time::timeAsDouble() < o.seconds && eng.unscaledTime() < realLimit && !gStopSignal) {
        if (!mode.replaying()) pilot.Drive();
        // A replay has no bot: its input comes from the recording.
        if (o.verbose && !mode.replaying() && (pilot.activity() != activity || Time::timeAsDouble() >= nextTrace)) {
            activity = pilot.activity();
            const Vector3 at = pilot.eyes().PlayerPosition();
            Event("bot at (" + std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.z)) +
                  "): " + activity);
            nextTrace = Time::timeAsDouble() + kTraceEvery;
        }
        if (!mode.Frame(eng)) break;
        report.Poll();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int stopSignal = gStopSignal;
    if (stopSignal)
        std::printf("beastbrew: stopped by %s at %.2f s of game time; saving and ending the run\n",
                    stopSignal == SIGINT ? "SIGINT" : "SIGTERM", Time::timeAsDouble());
    // Quitting writes what the save window still holds.
    Application::Quit();
    report.Summary(wall);
    if (!mode.replaying()) std::printf("continue this game with: beastbrew run --prefs %s\n", o.prefs.c_str());
    Log::RemoveSink(sink);
    const int code = mode.Finish(eng);
    return stopSignal ? 128 + stopSignal : code;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"beastbrew: the game, played headless"};
    app.require_subcommand(1);
    std::string prefs = DefaultPrefsPath();
    RunOptions o;

    auto* run = app.add_subcommand("run", "let the autoplay bot play headless");
    auto* runPrefs = run->add_option("--prefs", o.prefs, "preference file to continue (default: a fresh record in a new file)");
    run->add_option("--seconds", o.seconds, "game seconds to play (default 1800)")->check(command_line::Seconds(false));
    run->add_option("--seed", o.seed, "random seed of the game and the bot")->check(command_line::Seed());
    run->add_option("--events", o.events, "append analytics and app events to this JSON Lines file");
    run->add_flag("--fresh", o.fresh, "with --prefs: start that file from a fresh record (the old file is backed up)");
    run->add_flag("--verbose", o.verbose, "also print the engine's log, state changes and scene loads");

    auto* save = app.add_subcommand("save", "inspect or clear the saved record");
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "print the stored record text");
    show->add_option("--prefs", prefs, "preference file");
    auto* reset = save->add_subcommand("reset", "clear the saved record after keeping a backup");
    reset->add_option("--prefs", prefs, "preference file");

    ReplayCommands replayCommands(app, *run, prefs);
    ValuesOption valuesOption;
    valuesOption.AddTo(app, {"run", "replay", "snapshot"});
    ValuesCommand valuesCommand(app);
    BalanceCommand balance(app, *run, o.coinLines);

    CLI11_PARSE(app, argc, argv);
    if (!valuesOption.Load()) return 2;
    if (*run || replayCommands.replayChosen()) {
        o.prefsGiven = runPrefs->count() > 0;
        char label[96];
        std::snprintf(label, sizeof label, "beastbrew run --seconds %g --seed %llu", o.seconds,
                      static_cast<unsigned long long>(o.seed));
        o.mode = replayCommands.RunMode(label);
        o.mode.values = valuesOption.text();
        o.mode.valuesGiven = valuesOption.given();
        if (replayCommands.replayChosen()) o.verbose = replayCommands.verbose();
        return Run(o);
    }
    if (replayCommands.snapshotChosen()) return replayCommands.Snapshot(valuesOption.text());
    if (valuesCommand.Chosen()) return valuesCommand.Execute();
    if (balance.Chosen()) return balance.Execute();
    if (*show) return ShowRecord(prefs);
    if (*reset) return ResetRecord(prefs) ? 0 : 1;
    return 0;
}
