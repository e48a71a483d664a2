/*
 * Plays a run frame by frame in one of three ways: plainly, while recording its inputs, or from a
 * recording. The caller goes through Load, Config, Prepare, then Frame until it returns false or
 * the run is over, and last Finish, while the engine still exists. Load comes first because a
 * replay takes its engine configuration and, unless others are given, its designer values from the
 * recording. After Prepare, a set player_ means a replay and a set recorder_ a recording; with
 * neither, the engine is stepped directly.
 */
#include "ReplayRunMode.h"

#include <cstdio>

#include "ValuesOption.h"
#include "content/DesignValueTable.h"
#include "content/ReplaySnapshot.h"
#include "engine/core/Core.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"
#include "engine/replay/BuildId.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/StateJson.h"
#include "engine/replay/WorldState.h"
#include "game/save/SaveLoadSystem.h"

using namespace engine;

namespace {
// The step of every live frame, recorded or not; the 1800 frames between checkpoints make 1800 /
// 60 = 30 s.
constexpr double kFrame = 1.0 / 60.0;
// A run that crashes or is killed leaves its recording up to the last of these (30 s of frames).
constexpr uint64_t kCheckpointFrames = 1800;
// The recording's section that holds the designer values' overrides.
constexpr const char* kValuesSection = "values";

unsigned long long U(uint64_t v) { return static_cast<unsigned long long>(v); }

// Returns nothing when the key is absent, so that no record stays distinct from an empty one.
std::optional<std::string> SavedRecord(Engine& e, const std::string& key) {
    PreferenceStore& store = e.system<Preferences>().store();
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetString(key);
}

// Prints the verdicts and returns the exit code. The last line and the code follow c.ok(), not the
// single lines above them.
int PrintCheck(const ReplayPlayer::Check& c, const Recording& r) {
    if (!c.recordCompared)
        std::printf("check: saved record not compared: the run stopped after frame %llu without ending its recording\n",
                    U(r.frameCount));
    else
        std::printf("check: saved record %s\n", c.recordMatches ? "matches" : ("differs: " + c.recordDifference).c_str());
    std::printf("check: world hash %s\n", c.hashMatches ? "matches" : "differs");
    if (!c.complete) std::printf("check: the replay ended before the recording did\n");
    std::printf("check: %s\n", c.ok() ? "passed" : "FAILED");
    return c.ok() ? 0 : 1;
}
}  // namespace

ReplayRunMode::ReplayRunMode(Options options) : options_(std::move(options)) {}

ReplayRunMode::~ReplayRunMode() = default;

bool ReplayRunMode::Load() {
    if (!replaying()) return true;
    std::string error;
    if (RecordingFile::Load(options_.replay, recording_, &error)) {
        // A recording from another build is still played: this warns and does not refuse.
        if (BuildId::OtherBuild(recording_.build, BuildId::OfThisProgram()))
            std::fprintf(stderr,
                         "beastbrew replay: %s was recorded by another build of beastbrew; the replay may differ "
                         "from the run from the first frame the two builds treat differently\n",
                         options_.replay.c_str());
        return CheckValues();
    }
    std::fprintf(stderr, "beastbrew replay: %s\n", error.c_str());
    return false;
}

// The designer values the game is built with: a replay's own --values, else the recorded ones.
std::string ReplayRunMode::ValuesText() const {
    // Given values win even when they are empty: a replay with empty ones plays the default game,
    // whatever the recording holds. A recording without the section yields an empty string, also
    // the default game.
    if (!replaying() || options_.valuesGiven) return options_.values;
    auto it = recording_.sections.find(kValuesSection);
    return it == recording_.sections.end() ? std::string() : it->second;
}

// Lets Load refuse a recording whose values do not apply, before Prepare installs them in an
// engine.
bool ReplayRunMode::CheckValues() const {
    if (options_.valuesGiven) {
        std::fprintf(stderr, "beastbrew replay: playing with the given values instead of the recorded ones; the replay may differ\n");
        return true;
    }
    const std::string text = ValuesText();
    if (text.empty()) return true;  // the default game
    // The values are tried on a throwaway copy; what counts here is whether they apply and which
    // errors to print.
    DesignValues scratch;
    std::vector<std::string> errors;
    if (DesignValueTable::Apply(text, scratch, errors)) return true;
    for (const std::string& e : errors) std::fprintf(stderr, "beastbrew replay: %s: recorded values: %s\n", options_.replay.c_str(), e.c_str());
    return false;
}

EngineConfig ReplayRunMode::Config(uint64_t seed) const {
    // The seed passed in is ignored for a replay, which has to start from the recorded
    // configuration.
    if (replaying()) return ReplayPlayer::ConfigOf(recording_);
    return EngineConfig{0.02, seed, 1.0 / 3.0};
}

bool ReplayRunMode::Prepare(Engine& engine, const std::string& prefsPath) {
    // Checked when loaded: installing cannot fail here.
    ValuesOption::Install(engine, ValuesText(), "values");
    // The game's state goes into every frame's hash, in the recording and in its replay alike.
    if (replaying() || !options_.record.empty()) ReplaySnapshot::RegisterAll();
    // The player gets the engine before any of the live setup below: a replay neither sets the
    // stepped clock here nor opens the preference file.
    if (replaying()) {
        player_ = std::make_unique<ReplayPlayer>(engine, recording_);
        return true;
    }
    engine.SetClock(std::make_unique<SteppedClock>(options_.clockStart ? *options_.clockStart : SystemNow()));
    // The web system may not exist yet, so it is switched offline at the moment it is created.
    // Finish removes this subscription, which is keyed by this object.
    if (options_.offline)
        engine.systemCreated.Subscribe(this, [](EngineSystem& s) {
            if (auto* web = dynamic_cast<WebRequestSystem*>(&s)) web->offline = true;
        });
    engine.system<Preferences>().Open(prefsPath);
    // Tested before the recorder is made, so a run refused here starts no recording.
    if (const auto& problem = engine.system<Preferences>().store().problem()) {
        std::fprintf(stderr, "beastbrew: the preference file cannot be used: %s; nothing was played or written\n",
                     problem->c_str());
        return false;
    }
    if (!options_.record.empty()) {
        recorder_ = std::make_unique<InputRecorder>(
            engine, InputRecorder::Options{SaveLoadSystem::DataKey, options_.label, BuildId::OfThisProgram(), kFrame,
                                           options_.record, kCheckpointFrames});
        // ValuesText looks for this section in a replay; without it the replay would play the
        // default game against inputs made for another.
        if (!options_.values.empty()) recorder_->SetSection(kValuesSection, options_.values);
    }
    return true;
}

// The world as the hash sees it, as JSON: a recording and its replay dumped at the same frame
// show what differs with a plain diff.
void ReplayRunMode::DumpIfDue(Engine& engine) const {
    // The frame must match exactly, so a run that ends before it writes no dump.
    if (options_.dumpFrame == 0 || engine.frameCount() != options_.dumpFrame) return;
    StateJson json;
    WorldState::Write(engine, json, WorldState::Purpose::Hash);
    std::string error;
    if (!WriteFileAtomically(options_.dumpPath, json.Dump(1) + "\n", &error))
        std::fprintf(stderr, "beastbrew: cannot write the state dump: %s\n", error.c_str());
}

bool ReplayRunMode::Frame(Engine& engine) {
    const bool more = Play(engine);
    // The dump follows the step, so it shows the world as that frame left it. When Play returns
    // false no frame was played and nothing is dumped.
    if (more) DumpIfDue(engine);
    return more;
}

bool ReplayRunMode::Play(Engine& engine) {
    if (player_) {
        if (!player_->Step()) return false;
        // Looked at after each step until the first difference turns up; traced_ keeps the line
        // from being printed again for every later frame.
        if (options_.trace && !traced_ && player_->firstDifferentFrame()) {
            traced_ = true;
            std::printf("trace: the world differs from the recording after frame %llu\n",
                        U(*player_->firstDifferentFrame()));
        }
        return true;
    }
    AnswerOffline(engine);
    // The recorder steps the engine itself, so one of the two is called, not both.
    if (recorder_) recorder_->Step(kFrame);
    else engine.Step(kFrame);
    return true;
}

// Every request made in the last frame fails now, as a request does on a machine without a
// network, and the game hears of it in the coming frame: the same frame in every run.
void ReplayRunMode::AnswerOffline(Engine& engine) const {
    // Looks the system up without creating it; a game that has made no web system has nothing to
    // answer.
    WebRequestSystem* web = options_.offline ? engine.findSystem<WebRequestSystem>() : nullptr;
    if (!web) return;
    web->DeliverWaiting(true, 0, "offline: the request was not sent");
}

int ReplayRunMode::Finish(Engine& engine) {
    engine.systemCreated.Unsubscribe(this);
    // Must come before the resets below, as it reads the recorder or the player.
    const int code = Report(engine);
    // The recorder and player watch the engine: they go before it does.
    recorder_.reset();
    player_.reset();
    return code;
}

int ReplayRunMode::Report(Engine& engine) {
    if (recorder_) {
        for (const std::string& w : recorder_->warnings()) std::fprintf(stderr, "beastbrew: recording: %s\n", w.c_str());
        std::string error;
        // A recording that cannot be saved makes the run exit with 1, even though the game played
        // through.
        if (!RecordingFile::Save(options_.record, recorder_->Finish(), &error)) {
            std::fprintf(stderr, "beastbrew: cannot write the recording: %s\n", error.c_str());
            return 1;
        }
        std::printf("recorded %llu frames to %s\n", U(recorder_->frames()), options_.record.c_str());
        return 0;
    }
    if (!player_) return 0;
    for (const std::string& n : player_->notes()) std::fprintf(stderr, "beastbrew replay: %s\n", n.c_str());
    if (options_.trace) {
        if (recording_.frameHashes.empty()) std::printf("trace: the recording holds no per-frame hashes\n");
        else if (auto f = player_->firstDifferentFrame())
            std::printf("trace: first difference at frame %llu (%.3f s); the frames before it match\n", U(*f),
                        player_->TimeAtFrame(*f));
        else std::printf("trace: all %llu frames match\n", U(player_->framesPlayed()));
    }
    // The record is read from the engine's store as the last frame left it. The comparison is
    // printed and decides the exit code with --check; otherwise a replay returns 0 even if it
    // differs.
    const ReplayPlayer::Check c = player_->Compare(SavedRecord(engine, recording_.recordKey));
    return options_.check ? PrintCheck(c, recording_) : 0;
}

std::string ReplayRunMode::Describe() const {
    if (replaying())
        return "replaying " + options_.replay + ": " + std::to_string(recording_.frameCount) + " frames, seed " +
               std::to_string(recording_.seed) + ", recorded by \"" + recording_.label + "\"";
    if (!options_.record.empty()) return "recording to " + options_.record;
    return {};
}
