/*
 * Checks where the preference file goes by default and that a boot on a given file brings the
 * level up and saves to it. The path test swaps environment variables, which belong to the whole
 * process, so a scoped helper puts them back. The boot test runs on a stepped clock in its own
 * temporary directory.
 */
#include "model/PlayBoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/TestEngine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/app/GameC.h"
#include "game/save/SaveLoadSystem.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // returned. had_ tells a variable that was empty from one that was not set, so the
        // destructor restores either state.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(PlayBoot, DefaultPreferenceFileIsTheRunners) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An empty XDG_DATA_HOME counts as unset and falls back to HOME; with neither, the path is a
    // bare file name relative to the working directory.
    const Case cases[] = {
        {"/data", "/home/p", "/data/beastbrew/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/beastbrew/prefs.json"},
        {nullptr, "/home/p", "/home/p/.local/share/beastbrew/prefs.json"},
        {nullptr, nullptr, "beastbrew-prefs.json"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(play::PlayBoot::DefaultPrefsPath(), c.expected) << (c.xdg ? c.xdg : "(none)");
    }
}

TEST(PlayBoot, BootsTheLevelWithItsCameraAndSavesOnThePreferenceFile) {
    testing_support::QuietLog quiet;
    const fs::path dir = fs::temp_directory_path() / ("beastbrew-play-boot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefs = (dir / "prefs.json").string();
    {
        auto eng = play::PlayBoot::Start(prefs, 1, /*realClock=*/false);
        eng->RunSeconds(6.0, 1.0 / 60.0);
        ASSERT_NE(GameC::Instance(), nullptr);
        EXPECT_NE(engine::Camera::main(), nullptr) << "the level's camera is not up after 6 s";
    }
    // Opened only after the inner block has destroyed the engine, so it reads what the finished
    // run left on disk.
    engine::PreferenceStore store(prefs);
    EXPECT_TRUE(store.HasKey(SaveLoadSystem::DataKey));
    fs::remove_all(dir);
}

}  // namespace
