/*
 * Turns recorded data back into engine calls. Construction resets the clock and preferences,
 * gathers the load outcomes into one queue and hooks the advertising and web services, including
 * those created later. Step then applies a frame's input, advances the engine by the recorded time
 * and hashes the world. Advertising loads call back during or between steps and draw from the
 * queue. Input that finds no target leaves a note and playback goes on.
 */
#include "engine/replay/ReplayPlayer.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"
#include "engine/render/Screen.h"
#include "engine/replay/InputNames.h"
#include "engine/replay/RecordDifference.h"
#include "engine/replay/WorldState.h"
#include "engine/ui/Button.h"

namespace engine {

// Fields not set here keep their EngineConfig defaults.
EngineConfig ReplayPlayer::ConfigOf(const Recording& r) {
    EngineConfig c;
    c.seed = r.seed;
    c.fixedDeltaTime = r.fixedDeltaTime;
    c.maximumDeltaTime = r.maximumDeltaTime;
    return c;
}

// The recording is held by reference and must outlive the player.
ReplayPlayer::ReplayPlayer(Engine& engine, const Recording& recording) : engine_(engine), recording_(recording) {
    engine.SetClock(std::make_unique<SteppedClock>(recording.clockStart));
    PreferenceStore& store = engine.system<Preferences>().store();
    // Preferences are part of the world hash, so entries left in the store would make the frames
    // differ.
    store.DeleteAll();
    for (auto& [k, v] : recording.startStrings) store.SetString(k, v);
    for (auto& [k, v] : recording.startInts) store.SetInt(k, v);
    // Frame boundaries are dropped, because ImposeOutcome matches loads by order and not by frame
    // number.
    for (const FrameInput& f : recording.frames)
        outcomes_.insert(outcomes_.end(), f.adOutcomes.begin(), f.adOutcomes.end());
    // Services made before the subscription below are not announced by it, so they are attached by
    // hand.
    if (auto* ads = engine.findSystem<AdsMediationService>()) Attach(*ads);
    if (auto* web = engine.findSystem<WebRequestSystem>()) Attach(*web);
    engine.systemCreated.Subscribe(this, [this](EngineSystem& s) { Attach(s); });
}

// Both callbacks capture this, so they are removed before the player goes away.
ReplayPlayer::~ReplayPlayer() {
    engine_.systemCreated.Unsubscribe(this);
    if (auto* ads = engine_.findSystem<AdsMediationService>()) ads->loadOutcomeFilter = nullptr;
}

void ReplayPlayer::Attach(EngineSystem& system) {
    if (auto* ads = dynamic_cast<AdsMediationService*>(&system))
        ads->loadOutcomeFilter = [this](AdFormat f, const std::string& unit, bool decided) {
            return ImposeOutcome(f, unit, decided);
        };
    // Web requests stay off the network; their recorded answers come on their recorded frames.
    if (auto* web = dynamic_cast<WebRequestSystem*>(&system)) web->offline = true;
}

void ReplayPlayer::Note(uint64_t frame, const std::string& line) {
    notes_.push_back("frame " + std::to_string(frame) + ": " + line);
}

// Returns the result the load is to have; the service's own decision stands when the recording
// offers no match. The frame number serves the notes: after 10 frames, a load asked for between
// steps is noted under frame 11.
bool ReplayPlayer::ImposeOutcome(AdFormat format, const std::string& unit, bool decided) {
    // Loads asked for by a click come before the frame they belong to.
    const uint64_t frame = engine_.frameCount() + (stepping_ ? 0 : 1);
    auto name = [](AdFormat f) { return f == AdFormat::Rewarded ? std::string("rewarded") : std::string("interstitial"); };
    if (nextOutcome_ >= outcomes_.size()) {
        Note(frame, "an advertising load of " + unit + " that the recording does not have");
        return decided;
    }
    // Outcomes go in turn by format: unit identifiers are settings and not in the recording.
    const AdLoadOutcome& o = outcomes_[nextOutcome_++];
    // The outcome is already used up here, so after a mismatch the next load is held against the
    // following one.
    if (o.format != format) {
        Note(frame, "an advertising load of " + unit + " (" + name(format) + ") where the recording loaded an " +
                        name(o.format) + " ad");
        return decided;
    }
    return o.fills;
}

// Presses and releases so that the coming frame latches exactly the recorded pointer: a press
// (down), a release (up), both (a tap, or a release and a new press), and the held state after.
void ReplayPlayer::ApplyPointer(const PointerInput& p) {
    // Kept up to date by set, so each toggle below starts from the state the last one left.
    bool pressed = Input::Peek().rawPressed;
    auto set = [&](bool on) {
        Input::SetPointer(p.position, on);
        pressed = on;
    };
    // Two toggles end where they began. From up they give down, up (a tap); from down they give
    // up, down (a new press).
    if (p.down && p.up) {
        set(!pressed);
        set(!pressed);
    }
    // Handles a single press or release, and a frame with neither, where the call still carries
    // the position. After two toggles it runs only if the state disagrees with the recorded one.
    if (pressed != p.held || (!p.down && !p.up)) set(p.held);
}

void ReplayPlayer::Apply(const FrameInput& in) {
    const uint64_t frame = in.frame;
    // Set first, so the pointer and clicks below are applied under the recorded screen size.
    if (in.screen) {
        Screen::SetResolution(in.screen->width, in.screen->height);
        Screen::SetDpi(in.screen->dpi);
    }
    if (!in.joysticks.empty()) {
        const auto sticks = InputNames::Joysticks(engine_);
        for (const JoystickInput& j : in.joysticks) {
            // The input holds an index into the recording's list of names.
            const std::string& name = recording_.joysticks[j.joystick];
            Joystick* stick = nullptr;
            // There is no early exit: if two joysticks share a name, the last one gets the input.
            for (auto& [n, s] : sticks)
                if (n == name) stick = s;
            if (stick) stick->SetInput(j.horizontal, j.vertical);
            else Note(frame, "no joystick " + name);
        }
    }
    if (in.pointer) ApplyPointer(*in.pointer);
    for (const ButtonClickInput& c : in.clicks) {
        // Looked up click by click, so a button that an earlier click brought up can be found.
        Button* b = InputNames::FindButton(engine_, c);
        if (!b) Note(frame, "no button " + c.button + " in " + c.form);
        else if (!b->Click()) Note(frame, "button " + c.button + " in " + c.form + " could not be clicked");
    }
    if (!in.adInputs.empty()) ApplyAdInputs(frame, in.adInputs);
    // Last: a click between frames may have sent the request this answers.
    if (!in.webResponses.empty()) ApplyWebResponses(frame, in.webResponses);
}

void ReplayPlayer::ApplyAdInputs(uint64_t frame, const std::vector<AdViewerRecord>& inputs) {
    auto* ads = engine_.findSystem<AdsMediationService>();
    if (!ads) {
        Note(frame, "advertising input without the advertising service");
        return;
    }
    for (const AdViewerRecord& a : inputs) {
        switch (a.kind) {
            case AdViewerInput::Kind::Close: ads->CloseAd(); break;
            case AdViewerInput::Kind::Click: ads->ClickAd(); break;
            case AdViewerInput::Kind::FailNextDisplay: ads->FailNextDisplay(a.errorCode); break;
            case AdViewerInput::Kind::NextLoadOutcome: {
                // Unit 0 means that no unit was named, and an empty string is passed on.
                const std::string unit = a.unit ? ads->UnitAt(a.unit) : std::string();
                if (a.unit && unit.empty()) Note(frame, "no advertising unit number " + std::to_string(a.unit));
                ads->SetNextLoadOutcome(a.fills, unit);
                break;
            }
        }
    }
}

void ReplayPlayer::ApplyWebResponses(uint64_t frame, const std::vector<WebResponseInput>& responses) {
    auto* web = engine_.findSystem<WebRequestSystem>();
    for (const WebResponseInput& r : responses) {
        // Without the web service nothing is waiting, so each answer becomes a note.
        const WebTransfer* waiting = web ? web->FindWaiting(r.request) : nullptr;
        // Addresses are settings and not in the recording: the answer goes to the request of that
        // number.
        if (!waiting || waiting->method != r.method) {
            Note(frame, "an answer to request " + std::to_string(r.request) + " (" + r.method +
                            ") that the replay did not make");
            continue;
        }
        web->Deliver(r.request, r.connectionError, r.httpCode, r.errorText);
    }
}

bool ReplayPlayer::Step() {
    if (done()) return false;
    // Frames count from 1, and played_ is the last one finished.
    const uint64_t frame = played_ + 1;
    const FrameInput* in = recording_.InputOf(frame);
    if (in) Apply(*in);
    // Tells ImposeOutcome that a load belongs to the running frame and not to the coming one.
    stepping_ = true;
    engine_.Step(in && in->dt ? *in->dt : recording_.frameTime);
    stepping_ = false;
    played_ = frame;
    lastHash_ = WorldState::Hash(engine_);
    const auto& hashes = recording_.frameHashes;
    // Recorded frame hashes hold the low 32 bits, with frame 1 at index 0. Frames past the end of
    // the list are not compared, and once a difference is found it is kept.
    if (!firstDifferent_ && frame <= hashes.size() && static_cast<uint32_t>(lastHash_) != hashes[frame - 1])
        firstDifferent_ = frame;
    return true;
}

void ReplayPlayer::PlayToEnd() {
    while (Step()) {
    }
}

// Adds up the frames from the start. With a frame time of 0.02 and a dt of 0.05 on frame 2, frame
// 3 ends at 0.09; frame 0 gives 0.
double ReplayPlayer::TimeAtFrame(uint64_t frame) const {
    double t = 0;
    for (uint64_t f = 1; f <= frame; ++f) {
        const FrameInput* in = recording_.InputOf(f);
        t += in && in->dt ? *in->dt : recording_.frameTime;
    }
    return t;
}

ReplayPlayer::Check ReplayPlayer::Compare(const std::optional<std::string>& finalRecord) const {
    Check c;
    c.complete = done();
    // Uses all 64 bits, unlike the check per frame. A replay stopped early never counts as
    // matching.
    c.hashMatches = c.complete && lastHash_ == recording_.finalHash;
    // A recording cut short ends on a frame, before the application quit and saved: only the
    // world hashes tell.
    c.recordCompared = !recording_.cutShort;
    // A skipped comparison counts as a match, so ok() then rests on the hash and completeness. Two
    // absent records are equal.
    c.recordMatches = !c.recordCompared || finalRecord == recording_.finalRecord;
    if (!c.recordMatches) c.recordDifference = RecordDifference::Describe(recording_.finalRecord, finalRecord);
    c.firstDifferentFrame = firstDifferent_;
    return c;
}

}  // namespace engine
