#pragma once
// Plays a recording back on a fresh engine: the same seed and configuration (ConfigOf), the
// stepped clock at the recorded start, an in-memory preference store holding the starting
// preferences (nothing is written to disk), and before each frame the recorded input of that
// frame. Load outcomes of the advertising service are imposed in recorded order; web requests do
// not reach the network, their recorded answers are delivered on the recorded frames. After each frame
// the world is hashed and compared with the recorded hash, so the first frame that differs is
// known; at the end Compare sets the final saved record and world hash against the recorded ones.
//
// Create the player right after the engine, before anything else runs on it (the app then loads
// its scenes as it did when recording); destroy it before the engine.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/replay/Recording.h"

namespace engine {

class ReplayPlayer {
public:
    static EngineConfig ConfigOf(const Recording& recording);

    ReplayPlayer(Engine& engine, const Recording& recording);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const { return played_ >= recording_.frameCount; }
    // Plays the next recorded frame; false when there is none.
    bool Step();
    void PlayToEnd();

    uint64_t framesPlayed() const { return played_; }
    uint64_t lastHash() const { return lastHash_; }
    // The first frame after which the world hash differed from the recorded one.
    std::optional<uint64_t> firstDifferentFrame() const { return firstDifferent_; }
    // Unscaled time at the end of a frame of the recording.
    double TimeAtFrame(uint64_t frame) const;
    // Inputs that could not be given as recorded (a missing button, a load outcome out of turn).
    const std::vector<std::string>& notes() const { return notes_; }

    struct Check {
        bool recordMatches = true;
        bool hashMatches = true;
        bool complete = true;                  // every recorded frame was played
        bool recordCompared = true;            // false for a recording cut short
        std::optional<uint64_t> firstDifferentFrame;
        std::string recordDifference;          // what differs in the saved record, briefly
        bool ok() const { return recordMatches && hashMatches && complete; }
    };
    // Compares the end of the replay with the end of the recording, given the saved record as the
    // replay left it (absent: nothing saved).
    Check Compare(const std::optional<std::string>& finalRecord) const;

private:
    void Attach(EngineSystem& system);
    void Apply(const FrameInput& input);
    void ApplyPointer(const PointerInput& p);
    void ApplyAdInputs(uint64_t frame, const std::vector<AdViewerRecord>& inputs);
    void ApplyWebResponses(uint64_t frame, const std::vector<WebResponseInput>& responses);
    bool ImposeOutcome(AdFormat format, const std::string& unit, bool decided);
    void Note(uint64_t frame, const std::string& line);

    Engine& engine_;
    const Recording& recording_;
    std::vector<AdLoadOutcome> outcomes_;  // every recorded load outcome, in order
    size_t nextOutcome_ = 0;
    uint64_t played_ = 0;
    bool stepping_ = false;
    uint64_t lastHash_ = 0;
    std::optional<uint64_t> firstDifferent_;
    std::vector<std::string> notes_;
};

}  // namespace engine
