#pragma once
// Records a session as it is played. The recorder drives the frames (Step instead of
// Engine::Step) so it can tell what reaches the world from outside, between frames, from what
// the world does to itself inside them:
//   - the screen size and joystick deflections, read at the start of each frame;
//   - the pointer, as each frame latched it (so a tap between frames replays as the same tap);
//   - button clicks made between frames (clicks by the pointer replay through the pointer);
//   - the advertising service's viewer inputs and the outcome of every load it decides;
//   - the answer to every web request, on the frame it reached the game.
// After each frame it hashes the world (WorldState), so a replay can name the first frame that
// differs. Drivers (bots, front-ends, tests) must give their input between frames: input given
// inside a frame reaches a replay one frame late, and the recorder warns about it.
//
// Create the recorder after the preference store is open and the clock set, before the first
// frame; destroy it before the engine.
#include <map>
#include <string>
#include <vector>

#include "engine/replay/Recording.h"

namespace engine {

class Button;
class Engine;
class EngineSystem;
class Joystick;

class InputRecorder {
public:
    struct Options {
        std::string recordKey;  // preference key of the saved record ("Data" for the game)
        std::string label;      // what made the recording
        std::string build;      // which build made it
        double frameTime = 1.0 / 60.0;
        // Every this many frames the recording so far is written here, so a run that crashes or
        // is killed still leaves a recording up to its last checkpoint. 0: no checkpoints.
        std::string checkpointPath;
        uint64_t checkpointEvery = 0;
    };

    InputRecorder(Engine& engine, Options options);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Plays one frame of dt seconds and records it.
    void Step(double dt);
    void StepFrame() { Step(recording_.frameTime); }
    // Frames of the option's frame time until that much unscaled time has passed.
    void RunSeconds(double seconds);

    // Keeps a named text of the application in the recording (Recording::sections).
    void SetSection(const std::string& name, const std::string& text) { recording_.sections[name] = text; }

    uint64_t frames() const { return recording_.frameCount; }
    // The recording so far, ended now: the saved record as the store holds it and the world hash
    // after the last frame.
    Recording Finish() const { return Ended(false); }
    // The recording so far, marked as cut short (what a checkpoint writes).
    Recording Checkpoint() const { return Ended(true); }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    void Attach(EngineSystem& system);
    void Detach();
    void OnClick(Button& button);
    void OnViewerInput(const AdViewerInput& input);
    void OnLoadOutcome(AdFormat format, const std::string& unit, bool fills);
    void SampleJoysticks(FrameInput& frame);
    void CheckJoysticksAfter(uint64_t frame);
    void SamplePointer(FrameInput& frame);
    void SampleScreen(FrameInput& frame);
    uint32_t JoystickIndex(const std::string& name);
    void Warn(const std::string& line);
    Recording Ended(bool cutShort) const;
    void SaveCheckpoint();

    Engine& engine_;
    Recording recording_;
    std::string checkpointPath_;
    uint64_t checkpointEvery_ = 0;
    FrameInput next_;                 // input for the coming frame, gathered between frames
    FrameInput* current_ = nullptr;   // the frame being stepped
    std::map<std::string, Vector2> joystickValues_;  // last recorded deflection per name
    std::vector<std::pair<Joystick*, Vector2>> joysticksAtStart_;
    PointerInput pointer_{};
    ScreenInput screen_;  // as a fresh engine has it
    uint64_t lastHash_ = 0;
    std::vector<std::string> warnings_;
    bool warnedJoystick_ = false, warnedAds_ = false;
};

}  // namespace engine
