/*
 * Records what reaches a running engine from outside, frame by frame, so that the same run can be
 * repeated. Subscriptions to the interface, advertising and web services collect events as they
 * happen, while the screen, joysticks and pointer are sampled around each step. Two places receive
 * events: next_ gathers input for the coming frame, and current_ points at the frame being run and
 * is null otherwise. Frames have to be advanced through the recorder's own Step; ones run directly
 * on the engine get no hash.
 */
#include "engine/replay/InputRecorder.h"

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/AdsMediationService.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"
#include "engine/render/Screen.h"
#include "engine/replay/InputNames.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/WorldState.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Time slack of the engine's own RunSeconds, so both end on the same frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

InputRecorder::InputRecorder(Engine& engine, Options options) : engine_(engine) {
    Recording& r = recording_;
    r.seed = engine.seed();
    r.fixedDeltaTime = engine.fixedDeltaTime();
    r.maximumDeltaTime = engine.config().maximumDeltaTime;
    r.clockStart = engine.clock().Now();
    r.frameTime = options.frameTime;
    r.label = std::move(options.label);
    r.build = std::move(options.build);
    r.recordKey = std::move(options.recordKey);
    checkpointPath_ = std::move(options.checkpointPath);
    checkpointEvery_ = options.checkpointEvery;
    // The stored values are copied now, before a recorded frame can change them.
    if (Preferences* prefs = engine.findSystem<Preferences>()) {
        r.startStrings = prefs->store().strings();
        r.startInts = prefs->store().ints();
    }
    // Starting from the defaults means a screen of another size is written with the first recorded
    // frame.
    screen_ = ScreenInput{Screen::kDefaultWidth, Screen::kDefaultHeight, Screen::kDefaultDpi};
    if (engine.frameCount() != 0) Warn("recording started after frame " + std::to_string(engine.frameCount()));
    if (!dynamic_cast<SteppedClock*>(&engine.clock()))
        Warn("the engine's clock is not a stepped clock: a replay cannot repeat what the game reads from it");
    // Services that exist now, and those created later, without creating any early.
    if (auto* ui = engine.findSystem<UISystem>()) Attach(*ui);
    if (auto* ads = engine.findSystem<AdsMediationService>()) Attach(*ads);
    if (auto* web = engine.findSystem<WebRequestSystem>()) Attach(*web);
    engine.systemCreated.Subscribe(this, [this](EngineSystem& s) { Attach(s); });
    next_.frame = engine.frameCount() + 1;
}

InputRecorder::~InputRecorder() { Detach(); }

// Called for any new service; kinds it does not know are left alone. The handlers hold this
// recorder's address, so Detach must remove them before it is gone.
void InputRecorder::Attach(EngineSystem& system) {
    if (auto* ui = dynamic_cast<UISystem*>(&system))
        ui->buttonClicked.Subscribe(this, [this](Button& b) { OnClick(b); });
    if (auto* ads = dynamic_cast<AdsMediationService*>(&system)) {
        ads->OnViewerInput.Subscribe(this, [this, ads](const AdViewerInput& in) { OnViewerInput(*ads, in); });
        ads->OnLoadOutcome.Subscribe(
            this, [this](AdFormat f, const std::string&, bool fills) { OnLoadOutcome(f, fills); });
    }
    if (auto* web = dynamic_cast<WebRequestSystem*>(&system))
        web->OnDelivered.Subscribe(this, [this](const WebTransfer& t) {
            (current_ ? *current_ : next_)
                .webResponses.push_back(WebResponseInput{t.id, t.method, t.connectionError, t.httpCode, t.errorText});
        });
}

// Needs the engine still alive, so the recorder has to be destroyed first.
void InputRecorder::Detach() {
    engine_.systemCreated.Unsubscribe(this);
    if (auto* ui = engine_.findSystem<UISystem>()) ui->buttonClicked.Unsubscribe(this);
    if (auto* ads = engine_.findSystem<AdsMediationService>()) {
        ads->OnViewerInput.Unsubscribe(this);
        ads->OnLoadOutcome.Unsubscribe(this);
    }
    if (auto* web = engine_.findSystem<WebRequestSystem>()) web->OnDelivered.Unsubscribe(this);
}

// Kept for the caller to show, not logged: a log line would be one more event line than the
// replay prints.
void InputRecorder::Warn(const std::string& line) { warnings_.push_back(line); }

// ---- What reaches the world ------------------------------------------------------------------

void InputRecorder::OnClick(Button& button) {
    // Inside a frame a click comes from the pointer (replayed with it) or from the game itself.
    if (current_) return;
    next_.clicks.push_back(InputNames::NameOf(button));
}

void InputRecorder::OnViewerInput(const AdsMediationService& ads, const AdViewerInput& input) {
    if (current_ && !warnedAds_) {
        warnedAds_ = true;
        Warn("an advertising viewer input came inside frame " + std::to_string(current_->frame) +
             "; it replays before the next frame");
    }
    // The unit's identifier is a setting: the recording names it by number.
    const uint32_t unit = input.unit.empty() ? 0 : ads.UnitNumber(input.unit);
    // Zero stands both for an input that names no unit and for a unit the service has no number
    // for; only the second is warned about, once.
    if (!input.unit.empty() && unit == 0 && !warnedUnit_) {
        warnedUnit_ = true;
        Warn("a load outcome was forced for a unit the advertising service has not loaded yet; it replays for any unit");
    }
    // Filed under the coming frame even when it arrives inside one, unlike load outcomes and web
    // responses, which go to the running frame.
    next_.adInputs.push_back(AdViewerRecord{input.kind, input.errorCode, input.fills, unit});
}

void InputRecorder::OnLoadOutcome(AdFormat format, bool fills) {
    (current_ ? *current_ : next_).adOutcomes.push_back(AdLoadOutcome{format, fills});
}

// Gives a joystick its place in the recording's name list. Names are only appended, so indices
// already written stay valid.
uint32_t InputRecorder::JoystickIndex(const std::string& name) {
    auto& list = recording_.joysticks;
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return i;
    list.push_back(name);
    return static_cast<uint32_t>(list.size() - 1);
}

void InputRecorder::SampleJoysticks(FrameInput& frame) {
    joysticksAtStart_.clear();
    for (auto& [name, joystick] : InputNames::Joysticks(engine_)) {
        const Vector2 d = joystick->Direction();
        joysticksAtStart_.emplace_back(joystick, d);
        Vector2& last = joystickValues_[name];
        // Only a changed deflection is written: a stick held at 0.5 for 100 frames costs one
        // record.
        if (d.x == last.x && d.y == last.y) continue;
        last = d;
        frame.joysticks.push_back(JoystickInput{JoystickIndex(name), d.x, d.y});
    }
}

// A joystick that does not follow the pointer and moved during the frame was driven from inside
// it; the replay can only give that deflection at the start of the next frame.
void InputRecorder::CheckJoysticksAfter(uint64_t frame) {
    if (warnedJoystick_) return;
    for (auto& [joystick, before] : joysticksAtStart_) {
        if (!joystick->alive() || joystick->followPointer || !joystick->isActiveAndEnabled()) continue;
        const Vector2 now = joystick->Direction();
        if (now.x == before.x && now.y == before.y) continue;
        warnedJoystick_ = true;
        Warn("the joystick moved inside frame " + std::to_string(frame) +
             "; drive input between frames, or the replay differs");
        return;
    }
}

void InputRecorder::SampleScreen(FrameInput& frame) {
    const ScreenInput now{Screen::width(), Screen::height(), Screen::dpi()};
    if (now == screen_) return;
    screen_ = now;
    frame.screen = now;
}

void InputRecorder::SamplePointer(FrameInput& frame) {
    const Input::PointerSnapshot s = Input::Peek();
    if (!s.latched) return;  // the frame did not look at the pointer
    const PointerInput p{s.position, s.down, s.up, s.held};
    const bool moved = p.position.x != pointer_.position.x || p.position.y != pointer_.position.y;
    // A pointer held still for 60 frames gives one record for the press and one for the release;
    // the frames between repeat the last state.
    if (p.down || p.up || p.held != pointer_.held || moved) frame.pointer = p;
    pointer_ = p;
}

// ---- Frames ----------------------------------------------------------------------------------

void InputRecorder::Step(double dt) {
    // Inputs gathered since the last frame become this one's. next_ is emptied at once, because
    // handlers may add to it while the engine runs.
    FrameInput frame = std::move(next_);
    next_ = FrameInput{};
    frame.frame = engine_.frameCount() + 1;
    if (dt != recording_.frameTime) frame.dt = dt;
    // The screen and joysticks are read before the step, as the frame will find them; whether it
    // looked at the pointer is known only afterwards.
    SampleScreen(frame);
    SampleJoysticks(frame);
    current_ = &frame;
    engine_.Step(dt);
    // The handlers must not reach this local frame once the step is over.
    current_ = nullptr;
    SamplePointer(frame);
    CheckJoysticksAfter(frame.frame);
    lastHash_ = WorldState::Hash(engine_);
    // Each frame keeps the low 32 bits; the full hash of the last one is held for Ended.
    recording_.frameHashes.push_back(static_cast<uint32_t>(lastHash_));
    recording_.frameCount = frame.frame;
    // A frame without input is left out, though its hash is stored above.
    if (!frame.empty()) recording_.frames.push_back(std::move(frame));
    next_.frame = engine_.frameCount() + 1;
    // Comes last, when the recording already holds this frame; an interval of 300 saves after
    // frames 300, 600 and so on.
    if (checkpointEvery_ > 0 && recording_.frameCount % checkpointEvery_ == 0) SaveCheckpoint();
}

void InputRecorder::SaveCheckpoint() {
    std::string error;
    // Saving is tried each time, but a failure is reported only while there are no warnings, so a
    // lasting error adds one line at most.
    if (!checkpointPath_.empty() && !RecordingFile::Save(checkpointPath_, Checkpoint(), &error) && warnings_.empty())
        Warn("cannot write a checkpoint: " + error);
}

void InputRecorder::RunSeconds(double seconds) {
    // Sums of small steps can fall just short: ten of 0.1 add up to 0.9999999999999999 in double,
    // and without the slack an eleventh frame would run.
    const double end = engine_.unscaledTime() + seconds - kTimeSlack;
    while (engine_.unscaledTime() < end) StepFrame();
}

// Works on a copy, so recording can go on. Without frames there is no last hash, and the world is
// hashed as it stands.
Recording InputRecorder::Ended(bool cutShort) const {
    Recording r = recording_;
    r.cutShort = cutShort;
    r.finalHash = r.frameCount ? lastHash_ : WorldState::Hash(engine_);
    if (Preferences* prefs = engine_.findSystem<Preferences>(); prefs && prefs->store().HasKey(r.recordKey))
        r.finalRecord = prefs->store().GetString(r.recordKey);
    return r;
}

}  // namespace engine
