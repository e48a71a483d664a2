// A session in the desktop window, with frames as long as the wall clock makes them and a window
// of its own size, replays headless in the runner with the same result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/ReplayRunFixture.h"
#include "engine/replay/RecordingFile.h"

using namespace replay_e2e;

TEST(ReplayWindow, WindowRecordingReplaysHeadlessWithTheSameResult) {
    if (!fs::exists(Window())) GTEST_SKIP() << "the desktop window is not built here (no SDL2, OpenGL or Dear ImGui)";
    const Scratch s("window");
    const std::string file = (s / "window.bbr").string();
    // No display needed: SDL's offscreen driver still gives an OpenGL context. Under the
    // sanitizers the window still stops on any memory error, but not on leaks: the GL driver keeps
    // memory in a library it unloads before the leak check, so its allocations cannot even be
    // named, let alone suppressed (the runner below keeps the leak check).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    const Ran window = RunProgram(Window(),
                                  {"--prefs", (s / "prefs.json").string(), "--bot", "--seconds", "12", "--size",
                                   "800x600", "--record", file},
                                  s.dir(), "window", {{"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", asanOptions}});
    ASSERT_EQ(window.exitCode, 0) << window.out << window.err;
    ASSERT_NE(window.out.find("recorded"), std::string::npos) << window.out;
    EXPECT_EQ(window.err.find("recording:"), std::string::npos) << window.err;

    const Ran replay = RunBeastbrew({"replay", file, "--check", "--trace"}, s.dir(), "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("recorded by \"beastbrew-play\""), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("check: passed"), std::string::npos) << replay.out;
    EXPECT_NE(replay.out.find("frames match"), std::string::npos) << replay.out;
    EXPECT_TRUE(replay.err.empty()) << replay.err;
}

TEST(ReplayWindow, TheWindowPlaysWithAValuesFileAndItsRecordingKeepsThem) {
    if (!fs::exists(Window())) GTEST_SKIP() << "the desktop window is not built here (no SDL2, OpenGL or Dear ImGui)";
    const Scratch s("window-values");
    WriteFile(s / "values.json", R"({"player.speed": 9, "human.maxHp": 70})");
    WriteFile(s / "bad.json", R"({"player.speed": 0})");
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::vector<std::pair<std::string, std::string>> env = {
        {"SDL_VIDEODRIVER", "offscreen"}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
    const Ran refused = RunProgram(Window(), {"--prefs", (s / "prefs.json").string(), "--values", (s / "bad.json").string()},
                                   s.dir(), "refused", env);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("\"player.speed\" is 0, outside its range"), std::string::npos) << refused.err;

    const std::string file = (s / "window.bbr").string();
    const Ran window = RunProgram(Window(),
                                  {"--prefs", (s / "prefs.json").string(), "--bot", "--seconds", "6", "--size", "800x600",
                                   "--record", file, "--values", (s / "values.json").string()},
                                  s.dir(), "window", env);
    ASSERT_EQ(window.exitCode, 0) << window.out << window.err;
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load(file, r, &error)) << error;
    ASSERT_EQ(r.sections.count("values"), 1u);
    EXPECT_NE(r.sections["values"].find("\"human.maxHp\":70"), std::string::npos) << r.sections["values"];
    const Ran replay = RunBeastbrew({"replay", file, "--check"}, s.dir(), "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("check: passed"), std::string::npos) << replay.out;
}
