#pragma once
// A recorded session: everything that reached the world from outside, frame by frame, and what
// the world looked like at the end. Together with the build that made it, this is enough to play
// the session again exactly: the engine's seed and configuration, the start of its stepped
// clock, the preferences it started from (the saved record among them), and per frame the
// screen size, the joystick deflections, the pointer as the frame saw it, the buttons clicked from outside, the
// advertising service's viewer inputs and load outcomes, and the answers to web requests.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/AdsTypes.h"

namespace engine {

struct JoystickInput {
    uint32_t joystick = 0;  // index into Recording::joysticks
    float horizontal = 0.f;
    float vertical = 0.f;
    bool operator==(const JoystickInput&) const = default;
};

// The pointer as one frame latched it.
struct PointerInput {
    Vector2 position{};
    bool down = false, up = false, held = false;
    bool operator==(const PointerInput& o) const {
        return position.x == o.position.x && position.y == o.position.y && down == o.down && up == o.up &&
               held == o.held;
    }
};

// A button clicked from outside the frame (a bot or a front-end calling Click), named by the form
// it belongs to and its path below that form.
struct ButtonClickInput {
    std::string form;
    std::string button;
    bool operator==(const ButtonClickInput&) const = default;
};

struct AdLoadOutcome {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    bool fills = false;
    bool operator==(const AdLoadOutcome&) const = default;
};

// The screen the front-end draws to, when it changes (a window resized).
struct ScreenInput {
    int width = 0;
    int height = 0;
    float dpi = 0.f;
    bool operator==(const ScreenInput&) const = default;
};

// The answer to a web request, as the frame that handed it to the game saw it.
struct WebResponseInput {
    uint64_t request = 0;  // the request's number in its run (WebTransfer::id)
    std::string url;
    std::string method;
    bool connectionError = false;
    long httpCode = 0;
    std::string errorText;
    bool operator==(const WebResponseInput&) const = default;
};

// What reached the world before one frame (and, for load outcomes and web answers, during it). Frames without
// anything are not stored.
struct FrameInput {
    uint64_t frame = 0;         // engine frame number, from 1
    std::optional<double> dt;   // when it differs from Recording::frameTime
    std::vector<JoystickInput> joysticks;
    std::optional<PointerInput> pointer;  // when it differs from the frame before
    std::optional<ScreenInput> screen;    // when it differs from the frame before (or the default)
    std::vector<ButtonClickInput> clicks;
    std::vector<AdViewerInput> adInputs;
    std::vector<AdLoadOutcome> adOutcomes;
    std::vector<WebResponseInput> webResponses;

    bool empty() const {
        return !dt && joysticks.empty() && !pointer && !screen && clicks.empty() && adInputs.empty() && adOutcomes.empty() &&
               webResponses.empty();
    }
};

struct Recording {
    // Version of the file layout this build writes and reads.
    static constexpr uint32_t kVersion = 2;

    // How the session started.
    uint64_t seed = 1;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double clockStart = 0;
    double frameTime = 1.0 / 60.0;
    std::string label;                            // what made it (a command line, a front-end)
    std::string build;                            // which build made it (the app's fingerprint)
    std::string recordKey;                        // preference key of the saved record
    std::map<std::string, std::string> startStrings;  // the starting preferences
    std::map<std::string, int> startInts;

    // What happened.
    std::vector<std::string> joysticks;  // paths of the joysticks the frames refer to
    uint64_t frameCount = 0;
    std::vector<FrameInput> frames;      // ascending, only frames with input

    // How it ended.
    // Saved at a checkpoint while the run went on, and never replaced by the run's own end (it
    // crashed or was killed): the end is its last frame, before the application quit.
    bool cutShort = false;
    std::optional<std::string> finalRecord;   // absent when nothing was saved
    uint64_t finalHash = 0;                   // world hash after the last frame
    std::vector<uint32_t> frameHashes;        // world hash after each frame, frame 1 first

    // Named texts the application adds to rebuild the same world (the designer values a game was
    // built with, under "values"); the engine keeps them and never reads them.
    std::map<std::string, std::string> sections;

    std::optional<std::string> startRecord() const {
        auto it = startStrings.find(recordKey);
        return it == startStrings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The stored input of a frame, or null.
    const FrameInput* InputOf(uint64_t frame) const;
};

}  // namespace engine
