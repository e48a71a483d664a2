// The runner's promise of repeatable runs, end to end: two bot runs from the same start give the
// same event lines, analytics events, saved record and world, frame for frame, and a recorded run
// replays with --check passing; a changed input makes the check fail on the frame it changed; a
// file of another format version is refused; the snapshot shows the whole game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "e2e/ReplayRunFixture.h"
#include "engine/replay/RecordingFile.h"

using namespace replay_e2e;

namespace {
constexpr const char* kSeed = "11";
constexpr const char* kClockStart = "1700000000.5";

struct Recorded {
    Ran ran;
    engine::Recording recording;
    std::string events;  // the analytics and app events file
    std::string file;
};

// A bot run from a fresh record, offline, recorded.
Recorded Record(const Scratch& s, const std::string& tag, const std::string& seconds) {
    Recorded r;
    r.file = (s / (tag + ".bbr")).string();
    r.ran = RunBeastbrew({"run", "--prefs", (s / (tag + ".json")).string(), "--seconds", seconds, "--seed", kSeed,
                          "--clock-start", kClockStart, "--offline", "--events", (s / (tag + ".jsonl")).string(),
                          "--record", r.file},
                         s.dir(), "run-" + tag);
    std::string error;
    EXPECT_TRUE(engine::RecordingFile::Load(r.file, r.recording, &error)) << error << r.ran.err;
    r.events = ReadFile(s / (tag + ".jsonl"));
    return r;
}

Ran Replay(const Scratch& s, const std::string& file, const std::string& tag) {
    return RunBeastbrew({"replay", file, "--check", "--trace"}, s.dir(), tag);
}

// The first frame whose world hash differs, or 0.
uint64_t FirstDifferentFrame(const engine::Recording& a, const engine::Recording& b) {
    const size_t n = std::min(a.frameHashes.size(), b.frameHashes.size());
    for (size_t i = 0; i < n; ++i)
        if (a.frameHashes[i] != b.frameHashes[i]) return i + 1;
    return a.frameHashes.size() == b.frameHashes.size() ? 0 : n + 1;
}
}  // namespace

TEST(ReplayRun, LongBotRunRepeatsAndReplaysBitForBit) {
    const Scratch s("long");
    // Ten minutes of game time, twice at once: farm, brew, transform, arena waves.
    Recorded b;
    std::thread second([&] { b = Record(s, "b", "600"); });
    const Recorded a = Record(s, "a", "600");
    second.join();
    ASSERT_EQ(a.ran.exitCode, 0) << a.ran.err;
    ASSERT_EQ(b.ran.exitCode, 0) << b.ran.err;
    EXPECT_GT(a.recording.frameCount, 36000u);
    EXPECT_NE(a.ran.out.find("transformed into the monster"), std::string::npos) << a.ran.out;
    EXPECT_GT(a.ran.events().size(), 50u);
    EXPECT_TRUE(a.ran.err.find("recording:") == std::string::npos) << a.ran.err;  // no input given inside a frame

    // The same run twice.
    EXPECT_EQ(a.ran.events(), b.ran.events());
    EXPECT_FALSE(a.events.empty());
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.recording.finalRecord, b.recording.finalRecord);
    EXPECT_EQ(FirstDifferentFrame(a.recording, b.recording), 0u);
    EXPECT_EQ(a.recording.finalHash, b.recording.finalHash);
    EXPECT_EQ(engine::RecordingFile::Encode(a.recording), engine::RecordingFile::Encode(b.recording));

    // And once more from the recording, headless.
    const Ran replay = Replay(s, a.file, "replay-a");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(replay.events(), a.ran.events());
    EXPECT_NE(replay.out.find("check: saved record matches"), std::string::npos);
    EXPECT_NE(replay.out.find("check: world hash matches"), std::string::npos);
    EXPECT_NE(replay.out.find("trace: all " + std::to_string(a.recording.frameCount) + " frames match"),
              std::string::npos)
        << replay.out;
    EXPECT_TRUE(replay.err.empty()) << replay.err;
}

TEST(ReplayRun, ChangedInputFailsTheCheckOnItsFrame) {
    const Scratch s("changed");
    const Recorded a = Record(s, "a", "120");
    ASSERT_EQ(a.ran.exitCode, 0) << a.ran.err;
    engine::Recording r = a.recording;
    // The first steer of the joystick after the game has settled, turned round.
    engine::FrameInput* steer = nullptr;
    for (engine::FrameInput& f : r.frames)
        if (f.frame > 600 && !f.joysticks.empty() && (f.joysticks[0].horizontal != 0 || f.joysticks[0].vertical != 0)) {
            steer = &f;
            break;
        }
    ASSERT_NE(steer, nullptr);
    steer->joysticks[0].horizontal = -steer->joysticks[0].horizontal;
    steer->joysticks[0].vertical = -steer->joysticks[0].vertical;
    const std::string file = (s / "changed.bbr").string();
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Save(file, r, &error)) << error;

    const Ran replay = Replay(s, file, "replay-changed");
    EXPECT_EQ(replay.exitCode, 1) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("check: FAILED"), std::string::npos);
    EXPECT_NE(replay.out.find("check: world hash differs"), std::string::npos);
    EXPECT_NE(replay.out.find("trace: first difference at frame " + std::to_string(steer->frame) + " "),
              std::string::npos)
        << "changed frame " << steer->frame << "\n"
        << replay.out.substr(replay.out.find("trace:"));
}

// A run that is killed (or crashes) keeps its recording up to the last checkpoint, and that
// replays: the kind of run a bug report most needs.
TEST(ReplayRun, AKilledRunLeavesARecordingThatReplays) {
    const Scratch s("killed");
    const std::string file = (s / "killed.bbr").string();
    const pid_t pid = StartProgram(Runner(),
                                   {"run", "--prefs", (s / "prefs.json").string(), "--seconds", "1800", "--offline",
                                    "--record", file},
                                   s.dir(), "run");
    // Two checkpoints (a minute of frames), then the run is gone without a word.
    engine::Recording r;
    for (int i = 0; i < 600; ++i) {
        std::string error;
        if (fs::exists(file) && engine::RecordingFile::Load(file, r, &error) && r.frameCount >= 3600) break;
        ::usleep(100 * 1000);
    }
    ::kill(pid, SIGKILL);
    WaitProgram(pid, s.dir(), "run");
    std::string error;
    ASSERT_TRUE(engine::RecordingFile::Load(file, r, &error)) << error;
    EXPECT_TRUE(r.cutShort);
    EXPECT_GE(r.frameCount, 3600u);
    EXPECT_EQ(r.frameCount % 1800, 0u);

    const Ran replay = Replay(s, file, "replay");
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("check: saved record not compared: the run stopped after frame " +
                              std::to_string(r.frameCount)),
              std::string::npos)
        << replay.out;
    EXPECT_NE(replay.out.find("trace: all " + std::to_string(r.frameCount) + " frames match"), std::string::npos);
}

TEST(ReplayRun, AnotherFormatVersionIsRefusedClearly) {
    const Scratch s("version");
    const Recorded a = Record(s, "a", "5");
    ASSERT_EQ(a.ran.exitCode, 0) << a.ran.err;
    const std::string bytes = ReadFile(a.file);
    ASSERT_EQ(bytes.rfind("BEASTBREW-REPLAY " + std::to_string(engine::Recording::kVersion) + "\n", 0), 0u);
    WriteFile(s / "older.bbr", "BEASTBREW-REPLAY 0\n" + bytes.substr(bytes.find('\n') + 1));
    const Ran older = Replay(s, (s / "older.bbr").string(), "replay-older");
    EXPECT_EQ(older.exitCode, 2);
    EXPECT_TRUE(older.events().empty()) << "nothing was played";
    EXPECT_NE(older.err.find("recording format version 0 is older than this build reads (version " +
                             std::to_string(engine::Recording::kVersion) + ")"),
              std::string::npos)
        << older.err;

    WriteFile(s / "notes.bbr", "my notes about the bug\n");
    const Ran notes = Replay(s, (s / "notes.bbr").string(), "replay-notes");
    EXPECT_EQ(notes.exitCode, 2);
    EXPECT_NE(notes.err.find("not a beastbrew recording"), std::string::npos) << notes.err;
}

TEST(ReplayRun, SnapshotShowsTheWholeGameAndLeavesThePreferencesAlone) {
    const Scratch s("snapshot");
    // A game with the farm, the base and the arena in play.
    const Recorded a = Record(s, "a", "120");
    ASSERT_EQ(a.ran.exitCode, 0) << a.ran.err;
    const fs::path prefs = s / "a.json";
    const std::string before = ReadFile(prefs);
    ASSERT_FALSE(before.empty());
    const Ran snap =
        RunBeastbrew({"snapshot", "--prefs", prefs.string(), "--seconds", "60", "--seed", "4"}, s.dir(), "snapshot");
    ASSERT_EQ(snap.exitCode, 0) << snap.err;
    EXPECT_EQ(ReadFile(prefs), before);
    const auto j = nlohmann::json::parse(snap.out);

    // Every object by name, with its place and its active flag.
    size_t objects = 0;
    std::set<std::string> kinds;
    for (auto& scene : j.at("scenes"))
        for (auto& o : scene.at("objects")) {
            ++objects;
            EXPECT_TRUE(o.contains("name") && o.contains("position") && o.contains("active"));
            for (auto& c : o.at("components")) kinds.insert(c.get<std::string>());
        }
    EXPECT_GT(objects, 100u);
    for (const char* kind : {"Player", "PlayerBody", "PlayerBodyMonster", "GameScene", "ReceptionPoint", "Gate", "Door",
                             "Chest", "Ant", "RespawnPoint", "TransformationStation", "engine::Joystick"})
        EXPECT_TRUE(kinds.count(kind)) << kind;

    const auto& level = j.at("game").at("level");
    const auto& scene = level.at("scenes").at(0);
    for (const char* key : {"curentWave", "lostMonster", "MonstersOnScene", "FinishWave", "Boss", "CanSpawn"})
        EXPECT_TRUE(scene.contains(key)) << key;
    const auto& player = level.at("players").at(0);
    EXPECT_TRUE(player.at("form") == "human" || player.at("form") == "monster");
    EXPECT_GT(player.at("hp").get<float>(), 0.f);
    EXPECT_EQ(level.at("receptionPoints").size(), 4u);
    EXPECT_EQ(level.at("slots").size(), 4u);
    EXPECT_GE(level.at("gates").size(), 3u);
    EXPECT_EQ(level.at("doors").size(), 2u);
    EXPECT_FALSE(level.at("chests").empty());
    EXPECT_FALSE(level.at("stations").empty());
    ASSERT_FALSE(level.at("farmMonsters").empty());
    for (auto& m : level.at("farmMonsters"))
        EXPECT_TRUE(m.contains("hp") && m.contains("state") && m.contains("IsDestroy"));
    ASSERT_FALSE(level.at("enemies").empty());
    for (auto& e : level.at("enemies")) EXPECT_TRUE(e.contains("hp") && e.contains("kind") && e.contains("state"));
    EXPECT_FALSE(level.at("respawnPoints").empty());
    EXPECT_TRUE(level.contains("pickups") && level.contains("bullets"));
    // The saved record, as JSON.
    EXPECT_TRUE(j.at("preferences").at("strings").at("Data").is_object());
    EXPECT_TRUE(j.at("game").at("app").contains("state"));
}
