// The runner on hostile paths and arguments, as a user would meet them: a preference, values or
// events path that is a FIFO, a device or a folder is refused with a clear line and a non-zero exit by every
// command, and nothing is renamed or written; `save show` only looks; numbers outside an
// option's range are refused naming the range; recordings hold no settings value and one that
// cannot be played is refused before it plays. Device nodes are made with mknod in the scratch
// folder, never taken from /dev.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <functional>
#include <set>

#include "e2e/ReplayRunFixture.h"
#include "engine/replay/RecordingFile.h"

using namespace replay_e2e;

namespace {
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::pair<mode_t, ino_t> Identity(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {0, 0};
    return {st.st_mode & S_IFMT, st.st_ino};
}
}  // namespace

TEST(RunnerFiles, APreferencePathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    struct Node {
        const char* kind;
        std::function<bool(const fs::path&)> make;
    };
    const std::vector<Node> nodes = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"a character device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a directory", [](const fs::path& p) { return fs::create_directory(p); }},
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        const Scratch s("node-" + std::to_string(i));
        // The node has a folder of its own: the runner's output files go to the scratch folder.
        const fs::path home = s / "home";
        fs::create_directory(home);
        const fs::path node = home / "prefs";
        if (!n.make(node)) {
            std::printf("(cannot make %s here: that case is skipped)\n", n.kind);
            continue;
        }
        // A reader holds the FIFO open, so a writer that opened it anyway would not hang the test
        // but write into it (and be seen below).
        const int reader = i == 0 ? ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const auto before = Identity(node);
        const std::string p = node.string();
        const std::string says = p + " is " + n.kind + ", not a regular file";
        struct Command {
            std::vector<std::string> args;
            int exitCode;
            bool plays = false;    // the node is an output of a run that plays
            bool oneLine = false;  // the refusal is the only line on standard error
        };
        const std::string prefs = (s / "prefs.json").string();
        const std::vector<Command> commands = {
            {{"run", "--prefs", p, "--seconds", "2", "--offline"}, 2, false, true},
            {{"run", "--prefs", p, "--seconds", "2", "--offline", "--fresh"}, 1, false, true},
            {{"save", "show", "--prefs", p}, 1, false, true},
            {{"save", "reset", "--prefs", p}, 1, false, true},
            {{"snapshot", "--prefs", p, "--seconds", "0"}, 2, false, true},
            {{"replay", p, "--check"}, 2, false, true},
            {{"run", "--prefs", prefs, "--seconds", "2", "--offline", "--values", p}, 2},
            {{"run", "--prefs", prefs, "--seconds", "2", "--offline", "--events", p}, 2, false, true},
            {{"run", "--prefs", prefs, "--seconds", "2", "--offline", "--record", p}, 1, true},
            {{"run", "--prefs", prefs, "--seconds", "2", "--offline", "--dump-frame", "3", p}, 0, true},
        };
        for (const Command& c : commands) {
            const auto names = Names(home);
            const Ran r = RunBeastbrew(c.args, s.dir(), "cmd");
            const std::string line = c.args[0] + " " + c.args[1] + " " + c.args.back() + " on " + n.kind;
            EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.out << r.err;
            EXPECT_NE((r.out + r.err).find(says), std::string::npos) << line << "\n" << r.out << r.err;
            if (!c.plays) {
                EXPECT_TRUE(r.events().empty()) << line << ": nothing is played";
            }
            if (c.oneLine) {
                EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << ": one line\n" << r.err;
            }
            EXPECT_EQ(Identity(node), before) << line;
            EXPECT_EQ(Names(home), names) << line;
            if (reader >= 0) {
                char byte;
                EXPECT_LT(::read(reader, &byte, 1), 1) << line << ": nothing is written into the FIFO";
            }
        }
        if (reader >= 0) ::close(reader);
    }
}

// The events file is appended to only when it is a regular file: a new one is private to the
// user, an existing one keeps its lines, and a link is never followed (its target is left alone).
TEST(RunnerFiles, TheEventsFileIsOnlyEverARegularFile) {
    const Scratch s("events");
    const std::string prefs = (s / "prefs.json").string();
    auto run = [&](const fs::path& events, const std::string& tag) {
        return RunBeastbrew({"run", "--prefs", prefs, "--seconds", "3", "--offline", "--events", events.string()}, s.dir(), tag);
    };
    const fs::path fresh = s / "new.jsonl";
    const Ran made = run(fresh, "new");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string first = ReadFile(fresh);
    EXPECT_FALSE(first.empty());
    const Ran again = run(fresh, "again");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::string both = ReadFile(fresh);
    EXPECT_GT(both.size(), first.size());
    EXPECT_EQ(both.compare(0, first.size(), first), 0) << "the earlier lines are kept";

    const fs::path target = s / "elsewhere.txt", link = s / "link.jsonl";
    WriteFile(target, "not the game's\n");
    fs::create_symlink(target, link);
    const Ran linked = run(link, "link");
    EXPECT_EQ(linked.exitCode, 2);
    EXPECT_NE(linked.err.find(link.string() + " is a symbolic link, not a regular file"), std::string::npos) << linked.err;
    EXPECT_TRUE(linked.events().empty()) << "nothing is played";
    EXPECT_EQ(ReadFile(target), "not the game's\n");
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(RunnerFiles, SaveShowOnlyInspects) {
    const Scratch s("show");
    const fs::path home = s / "home";
    fs::create_directory(home);
    const fs::path prefs = home / "prefs.json";
    WriteFile(prefs, "{ damaged");
    const auto names = Names(home);
    const Ran r = RunBeastbrew({"save", "show", "--prefs", prefs.string()}, s.dir(), "show");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(prefs.string() + " cannot be read ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("it is left as it is"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(prefs), "{ damaged");
    EXPECT_EQ(Names(home), names);

    WriteFile(prefs, R"({"strings":{"Data":"{\"Game\":{}}"},"ints":{}})");
    const Ran good = RunBeastbrew({"save", "show", "--prefs", prefs.string()}, s.dir(), "show");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "{\"Game\":{}}\n");
    EXPECT_EQ(Names(home), names);
}

TEST(RunnerFiles, NumbersOutsideAnOptionsRangeAreRefusedNamingTheRange) {
    const Scratch s("args");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string seed = "wants a whole number from 0 to 18446744073709551615";
    const std::string seconds = "wants a number of game seconds above 0 and at most 1000000";
    const std::vector<Case> cases = {
        {{"run", "--seed", "-1"}, seed},
        {{"run", "--seed", "99999999999999999999999"}, seed},
        {{"run", "--seed", "7e3"}, seed},
        {{"run", "--seconds", "nan"}, seconds},
        {{"run", "--seconds", "inf"}, seconds},
        {{"run", "--seconds", "0"}, seconds},
        {{"run", "--seconds", "1e309"}, seconds},
        {{"run", "--seconds", "2000000"}, seconds},
        {{"run", "--clock-start", "nan"}, "wants seconds since 1970 from 0 to 100000000000"},
        {{"snapshot", "--seconds", "-1"}, "wants a number of game seconds from 0 and at most 1000000"},
        {{"snapshot", "--seed", "-3"}, seed},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--prefs");
        args.push_back((s / "never.json").string());
        const Ran r = RunBeastbrew(args, s.dir(), "args");
        const std::string line = c.args[1] + " " + c.args[2];
        EXPECT_NE(r.exitCode, 0) << line;
        EXPECT_NE(r.err.find(c.says + ", not \"" + c.args[2] + "\""), std::string::npos) << line << "\n" << r.err;
        EXPECT_LT(r.err.size(), 300u) << line << ": a short message";
        EXPECT_TRUE(r.out.empty()) << line << ": nothing is played\n" << r.out;
        EXPECT_FALSE(fs::exists(s / "never.json")) << line;
    }
}

// A recording is attached to bug reports: it holds no settings value (the echo server's address
// with its token, the ad unit identifiers), and it replays on a machine with other settings.
TEST(RunnerFiles, ARecordingHoldsNoSettingsValueAndReplaysElsewhere) {
    const Scratch s("settings");
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"BEASTBREW_ADS_ECHO_SERVER", "https://echo.secret-host.test/ping?token=TOPSECRET123"},
        {"BEASTBREW_ADS_REWARDED_UNIT", "abcdef0123456789"},
        {"BEASTBREW_ADS_INTERSTITIAL_UNIT", "0123456789abcdef"},
        {"BEASTBREW_ADS_BANNER_UNIT", "fedcba9876543210"},
    };
    const std::string file = (s / "bug.bbr").string();
    const Ran run = RunProgram(Runner(),
                               {"run", "--prefs", (s / "prefs.json").string(), "--seconds", "240", "--seed", "3",
                                "--offline", "--record", file},
                               s.dir(), "run", settings);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load(file, r, &error)) << error;
    size_t answers = 0, loads = 0;
    for (const auto& f : r.frames) {
        answers += f.webResponses.size();
        loads += f.adOutcomes.size();
    }
    EXPECT_GT(answers, 0u) << "the run asked the echo server";
    EXPECT_GT(loads, 0u) << "the run loaded ads";
    const std::string bytes = ReadFile(file);
    for (auto& [name, value] : settings) EXPECT_EQ(bytes.find(value), std::string::npos) << name;
    for (const char* part : {"secret-host", "TOPSECRET123", "http"}) EXPECT_EQ(bytes.find(part), std::string::npos) << part;
    const Ran replay = RunBeastbrew({"replay", file, "--check"}, s.dir(), "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("check: passed"), std::string::npos) << replay.out;
}

// A crafted recording whose fixed step would make a frame loop for ever is refused before
// anything is played.
TEST(RunnerFiles, AnUnplayableRecordingIsRefusedBeforeItPlays) {
    const Scratch s("unplayable");
    const std::string good = (s / "good.bbr").string();
    const Ran run = RunBeastbrew({"run", "--prefs", (s / "prefs.json").string(), "--seconds", "2", "--offline",
                                  "--record", good},
                                 s.dir(), "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load(good, r, &error)) << error;
    for (double step : {0.0, -0.02, 1e-300}) {
        engine::Recording crafted = r;
        crafted.fixedDeltaTime = step;
        const std::string file = (s / "crafted.bbr").string();
        WriteFile(file, engine::RecordingFile::Encode(crafted));
        const Ran replay = RunBeastbrew({"replay", file, "--check"}, s.dir(), "replay");
        EXPECT_EQ(replay.exitCode, 2) << step;
        EXPECT_TRUE(replay.events().empty()) << step;
        EXPECT_NE(replay.err.find("the recording cannot be played: its fixed step of"), std::string::npos)
            << replay.err;
    }
}

// A crafted recording whose starting record holds numbers no game can use is played from that
// record moved into range, as a live start would be, so the replay ends instead of freezing in
// the stage track's loop over 2^31 wave slots.
TEST(RunnerFiles, ARecordingStartingFromAHostileRecordPlaysFromItMovedIntoRange) {
    const Scratch s("hostile-start");
    const std::string good = (s / "good.bbr").string();
    const Ran run = RunBeastbrew({"run", "--prefs", (s / "prefs.json").string(), "--seconds", "3", "--offline",
                                  "--record", good},
                                 s.dir(), "run");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load(good, r, &error)) << error;
    std::string counts;
    for (int i = 0; i < 18; ++i) counts += (i ? "," : "") + std::string("2147483647");
    r.startStrings[r.recordKey] = R"({"Game":{"Coins":{"Value":2147483647},"CurentWave":{"Value":2147483647},)"
                                  R"("WaveCounts":[)" + counts + "]}}";
    const std::string file = (s / "crafted.bbr").string();
    WriteFile(file, engine::RecordingFile::Encode(r));
    const Ran replay = RunBeastbrew({"replay", file, "--check"}, s.dir(), "replay");
    // The frames were recorded from another record, so the check may name a difference; what
    // matters is that the replay ends, having moved the values into range.
    EXPECT_TRUE(replay.exitCode == 0 || replay.exitCode == 1) << replay.exitCode << replay.err;
    EXPECT_NE((replay.out + replay.err).find("holds values the game cannot use"), std::string::npos)
        << replay.out << replay.err;
}
