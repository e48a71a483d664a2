#pragma once
// `beastbrew-play --record FILE`: every input of the session (the window's joystick and pointer,
// buttons, the advertisement's close button, the window's size, each frame's length) recorded
// as `beastbrew run --record` records the bot, written when the window closes, so
// `beastbrew replay FILE --check` plays the session headless with the same result.
#include <string>

#include "engine/replay/InputRecorder.h"

namespace play {

class PlayRecording {
public:
    // Before the first frame.
    // `values`: the designer values' overrides the game was built with, kept for the replay.
    PlayRecording(engine::Engine& engine, std::string path, const std::string& values = {});
    // Plays and records one frame (in place of Engine::Step).
    void Step(double dt) { recorder_.Step(dt); }
    // After the application has quit, before the engine goes: writes the file. False (with a line
    // on standard error) when it cannot.
    bool Finish();

private:
    engine::InputRecorder recorder_;
    std::string path_;
};

}  // namespace play
