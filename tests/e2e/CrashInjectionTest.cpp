// The runner is killed (SIGKILL) at random moments while it plays, again and again, each game
// continued on its own preference file, half the runs also recording. After every kill the file
// must read whole, with no file set aside as unreadable, the saved progress must never go back,
// and a recording left behind must load. `./dev crashtest [KILLS]` runs it long (1000 kills by
// default); `./dev test` runs a short version. BEASTBREW_CRASH_KILLS sets the number of kills,
// BEASTBREW_CRASH_SEED the random moments.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "e2e/ReplayRunFixture.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/replay/RecordingFile.h"
#include "game/save/SaveLoadData.h"
#include "game/save/SaveLoadSystem.h"

using namespace replay_e2e;

namespace {
constexpr int kShortKills = 36;
constexpr int kGames = 3;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// What a saved record may only gain: each part is compared on its own.
std::vector<int> Progress(const SaveLoadData& d) {
    const GameData& g = d.Game;
    auto opened = [](const std::vector<bool>& v) {
        int n = 0;
        for (bool b : v) n += b ? 1 : 0;
        return n;
    };
    return {g.Level.Value(),        g.MakeBottels.Value(),     g.CurentWave.Value(),
            opened(g.Gates),        opened(g.ReceptionPoints), opened(g.StationPoints),
            opened(g.OpenRes),      g.OpenHolder.Value() ? 1 : 0,
            static_cast<int>(d.TutorialData.Passed.Value().size())};
}

struct Game {
    fs::path prefs;
    std::vector<int> progress;  // empty until a record is saved
};
}  // namespace

TEST(CrashInjection, KilledRunsNeverLeaveATornFileOrLoseProgress) {
    const int kills = EnvInt("BEASTBREW_CRASH_KILLS", kShortKills);
    const unsigned seed = static_cast<unsigned>(EnvInt("BEASTBREW_CRASH_SEED", 1));
    const Scratch s("crash");
    std::vector<Game> games(kGames);
    for (int g = 0; g < kGames; ++g) {
        const fs::path home = s / ("game-" + std::to_string(g));
        fs::create_directories(home);
        games[g].prefs = home / "prefs.json";
    }
    std::mt19937 random(seed);
    int faults = 0, saved = 0, recordings = 0;
    auto fault = [&](const std::string& what) {
        ++faults;
        ADD_FAILURE() << what;
    };
    for (int k = 0; k < kills; ++k) {
        if (k > 0 && k % 100 == 0) {
            std::printf("crash injection: %d of %d kills, %d faults\n", k, kills, faults);
            std::fflush(stdout);
        }
        Game& game = games[static_cast<size_t>(k % kGames)];
        const bool record = k % 2 == 1;
        const fs::path recording = game.prefs.parent_path() / "run.bbr";
        std::vector<std::string> args{"run", "--prefs", game.prefs.string(), "--seconds", "1800",
                                      "--seed", std::to_string(k + 1), "--offline"};
        if (record) {
            args.push_back("--record");
            args.push_back(recording.string());
        }
        const pid_t pid = StartProgram(Runner(), args, s.dir(), "run");
        // From the boot to well into the game: most kills land among saves.
        std::uniform_int_distribution<int> delay(2, record ? 1500 : 500);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(pid, SIGKILL);
        WaitProgram(pid, s.dir(), "run");

        const std::string at = "after kill " + std::to_string(k + 1) + " (" + game.prefs.string() + ")";
        for (auto& e : fs::directory_iterator(game.prefs.parent_path()))
            if (e.path().filename().string().find("unreadable") != std::string::npos)
                fault(at + ": a file was set aside as unreadable: " + e.path().string());
        if (!fs::exists(game.prefs)) {
            if (!game.progress.empty()) fault(at + ": the preference file is gone");
            continue;
        }
        const engine::PreferenceStore store(game.prefs.string(), engine::PreferenceStore::Access::Inspect);
        if (store.problem() || store.unreadable()) {
            fault(at + ": the preference file cannot be read: " + store.problem().value_or(store.unreadable().value_or("")));
            continue;
        }
        if (!store.HasKey(SaveLoadSystem::DataKey)) {
            if (!game.progress.empty()) fault(at + ": the saved record is gone");
            continue;
        }
        std::string error;
        const auto record_ = SaveLoadData::FromJson(store.GetString(SaveLoadSystem::DataKey), &error);
        if (!record_) {
            fault(at + ": the saved record cannot be read: " + error);
            continue;
        }
        ++saved;
        const std::vector<int> now = Progress(*record_);
        for (size_t i = 0; i < game.progress.size(); ++i)
            if (now[i] < game.progress[i])
                fault(at + ": saved progress went back (part " + std::to_string(i) + ": " +
                      std::to_string(game.progress[i]) + " -> " + std::to_string(now[i]) + ")");
        game.progress = now;
        if (record && fs::exists(recording)) {
            engine::Recording r;
            if (!engine::RecordingFile::Load(recording.string(), r, &error)) fault(at + ": the recording cannot be read: " + error);
            else ++recordings;
        }
    }
    std::printf("crash injection: %d kills across %d games, %d saved records read, %d recordings read, %d faults\n",
                kills, kGames, saved, recordings, faults);
    for (const Game& g : games)
        if (!g.progress.empty())
            std::printf("  %s: level %d, %d potions, wave %d\n", g.prefs.string().c_str(), g.progress[0], g.progress[1],
                        g.progress[2] + 1);
    EXPECT_EQ(faults, 0);
    EXPECT_GT(saved, kills / 2) << "most kills should land after the first save";
}
