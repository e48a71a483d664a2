// The window on paths it cannot use: a preference path that is a FIFO, a device or a folder stops
// it before it plays, with one clear line and a non-zero exit, and nothing is renamed or written;
// a screenshot path that is a link is refused, never written through. Device nodes are made with
// mknod in the scratch folder, never taken from /dev.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "e2e/ReplayRunFixture.h"

using namespace replay_e2e;

namespace {

// The window under a virtual display; the GL driver's memory is not leak-checked (see the
// screenshot test).
Ran RunWindow(const std::vector<std::string>& args, const fs::path& dir, const std::string& tag) {
    std::vector<std::string> all = {"-a", "-s", "-screen 0 640x480x24", PLAY_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    const char* asan = std::getenv("ASAN_OPTIONS");
    return RunProgram(PLAY_XVFB_RUN, all, dir, tag, {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
}
}  // namespace

TEST(PlayFiles, APreferencePathThatIsNotARegularFileStopsTheWindowBeforeItPlays) {
    const std::pair<const char*, std::function<bool(const fs::path&)>> nodes[] = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"a character device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a directory", [](const fs::path& p) { return fs::create_directory(p); }},
    };
    int n = 0;
    for (const auto& [kind, make] : nodes) {
        const Scratch s("play-node-" + std::to_string(n++));
        const fs::path home = s / "home";
        fs::create_directory(home);
        const fs::path node = home / "prefs.json";
        if (!make(node)) {
            std::printf("(cannot make %s here: that case is skipped)\n", kind);
            continue;
        }
        const auto before = Identity(node);
        const auto names = Names(home);
        const Ran r = RunWindow({"--prefs", node.string(), "--bot", "--fixed-step", "--seconds", "2", "--size", "320x240",
                                 "--record", (home / "session.bbr").string()},
                                s.dir(), "window");
        EXPECT_EQ(r.exitCode, 2) << kind << "\n" << r.out << r.err;
        const std::string says = "beastbrew-play: the preference file cannot be used: " + node.string() + " is " + kind +
                                 ", not a regular file; nothing was played or written\n";
        EXPECT_NE(r.err.find(says), std::string::npos) << kind << "\n" << r.err;
        EXPECT_EQ(r.err.find("beastbrew-play:"), r.err.rfind("beastbrew-play:")) << kind << ": one line\n" << r.err;
        EXPECT_EQ(Identity(node), before) << kind;
        EXPECT_EQ(Names(home), names) << kind << ": nothing is renamed, recorded or written";
    }
}

TEST(PlayFiles, AScreenshotPathThatIsALinkIsNeverWrittenThrough) {
    const Scratch s("play-shot-link");
    const fs::path target = s / "elsewhere.txt", shot = s / "shot.png";
    WriteFile(target, "not the game's\n");
    fs::create_symlink(target, shot);
    const Ran r = RunWindow({"--prefs", (s / "prefs.json").string(), "--bot", "--fixed-step", "--seconds", "1", "--size",
                             "320x240", "--screenshot", shot.string()},
                            s.dir(), "window");
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.err.find(shot.string() + " is a symbolic link, not a regular file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(target), "not the game's\n");
    EXPECT_TRUE(fs::is_symlink(shot));
}
