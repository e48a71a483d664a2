// SIGINT and SIGTERM end a headless run as its end of --seconds does: the frame loop stops after
// the frame it is in, the game quits (writing what its save window still held), the recording is
// finished whole and the run says how it ended.
#include <gtest/gtest.h>

#include "e2e/ReplayRunFixture.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/replay/RecordingFile.h"

using namespace replay_e2e;

TEST(RunnerSignals, SigintAndSigtermEndTheRunWithTheRecordSavedAndTheRecordingWhole) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGINT, "SIGINT"}, Case{SIGTERM, "SIGTERM"}}) {
        SCOPED_TRACE(c.name);
        const Scratch s(std::string("signal-") + c.name);
        const std::string file = (s / "run.bbr").string();
        const std::string prefs = (s / "prefs.json").string();
        const pid_t pid = StartProgram(Runner(),
                                       {"run", "--prefs", prefs, "--seconds", "1800", "--offline", "--clock-start",
                                        "1700000000.5", "--record", file},
                                       s.dir(), "run");
        // Past the first checkpoint of the recording (30 s of frames), then the signal.
        engine::Recording r;
        for (int i = 0; i < 600; ++i) {
            std::string error;
            if (fs::exists(file) && engine::RecordingFile::Load(file, r, &error) && r.frameCount >= 1800) break;
            ::usleep(100 * 1000);
        }
        ASSERT_GE(r.frameCount, 1800u);
        ::kill(pid, c.signal);
        const Ran ran = WaitProgram(pid, s.dir(), "run");
        EXPECT_EQ(ran.exitCode, 128 + c.signal) << ran.out << ran.err;
        EXPECT_NE(ran.out.find(std::string("stopped by ") + c.name), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("continue this game with"), std::string::npos);

        std::string error;
        ASSERT_TRUE(engine::RecordingFile::Load(file, r, &error)) << error;
        EXPECT_FALSE(r.cutShort) << "the recording was finished, not left at a checkpoint";
        ASSERT_TRUE(r.finalRecord);
        engine::PreferenceStore store(prefs);
        EXPECT_EQ(store.GetString("Data"), *r.finalRecord) << "the file holds the record the run ended with";

        const Ran replay = RunBeastbrew({"replay", file, "--check"}, s.dir(), "replay");
        EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
        EXPECT_NE(replay.out.find("check: saved record matches"), std::string::npos) << replay.out;
    }
}
