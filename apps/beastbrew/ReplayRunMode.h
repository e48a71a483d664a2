#pragma once
// How a run of the runner gets its frames: the bot plays (`run`), the bot plays and every input
// is recorded (`run --record FILE`), or a recording is played back (`replay FILE`). The run itself
// (event printers, report, summary) is the same code in all three, so a replay prints the same
// event lines as the run it replays.
//
//   ReplayRunMode mode(options);
//   if (!mode.Load()) return 2;
//   Engine eng(mode.Config(seed));
//   mode.Prepare(eng, prefsPath);            // the clock and the preference store
//   ... boot ...
//   while (...) { if (!mode.replaying()) bot.Drive(); if (!mode.Frame(eng)) break; ...poll... }
//   ... quit, summary ...
//   return mode.Finish(eng);
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/Recording.h"
#include "engine/replay/ReplayPlayer.h"

class ReplayRunMode {
public:
    struct Options {
        std::string record;                 // run --record FILE
        std::string replay;                 // replay FILE
        bool check = false, trace = false;  // replay --check / --trace
        std::optional<double> clockStart;   // run --clock-start: instead of the system time
        std::string label;                  // what made the recording
        bool offline = false;               // run --offline: web requests fail at once, unsent
        uint64_t dumpFrame = 0;             // --dump-frame: write the hashed state after this frame
        std::string dumpPath;               //   to this file
        std::string values;                 // --values: the designer values' overrides (canonical JSON)
        bool valuesGiven = false;           //   given on the command line (a replay then uses them)
    };

    explicit ReplayRunMode(Options options);
    ~ReplayRunMode();

    bool replaying() const { return !options_.replay.empty(); }
    // Reads the recording to replay; false (with a line on standard error) when it cannot.
    bool Load();
    engine::EngineConfig Config(uint64_t seed) const;
    // The stepped clock and the preferences: the file (run) or the recorded start (replay, kept
    // in memory). The recorder or player starts here, before the first frame.
    void Prepare(engine::Engine& engine, const std::string& prefsPath);
    // Plays one frame (recorded when recording), or the next recorded frame. False when a replay
    // has played its last frame.
    bool Frame(engine::Engine& engine);
    // After the run has quit, before the engine goes: writes the recording, or reports the
    // replay's check and trace. Returns the exit code.
    int Finish(engine::Engine& engine);
    // A line saying what this run does, for the header.
    std::string Describe() const;

private:
    bool Play(engine::Engine& engine);
    void AnswerOffline(engine::Engine& engine) const;
    int Report(engine::Engine& engine);
    void DumpIfDue(engine::Engine& engine) const;
    std::string ValuesText() const;
    bool CheckValues() const;
    Options options_;
    engine::Recording recording_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::unique_ptr<engine::ReplayPlayer> player_;
    bool traced_ = false;
};
