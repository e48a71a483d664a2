#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/TestEngine.h"
#include "tests/engine/replay/ReplayFixture.h"

using namespace engine;
using namespace replay_test;

namespace {
constexpr uint64_t kSeed = 7;
constexpr double kClockStart = 1.7e9 + 123.25;
constexpr int kFrames = kScriptFrames;

struct Counters {
    int presses = 0, releases = 0, clicks = 0, loads = 0, failures = 0, hidden = 0, rewards = 0;
    std::string trace;
    Vector3 position{};
    bool operator==(const Counters& o) const {
        return presses == o.presses && releases == o.releases && clicks == o.clicks && loads == o.loads &&
               failures == o.failures && hidden == o.hidden && rewards == o.rewards && trace == o.trace && position.x == o.position.x &&
               position.y == o.position.y && position.z == o.position.z;
    }
};

Counters Read(const World& w) {
    const Walker& k = *w.walker;
    return {k.presses, k.releases, k.clicks, k.loads, k.failures, k.hidden, k.rewards, k.trace, k.transform()->position()};
}

struct Recorded {
    Recording recording;
    Counters counters;
    std::vector<std::string> warnings;
};

// Plays the script on a fresh engine, recorded (or not, to show the recorder changes nothing),
// with frame times from dtOf.
Recorded Record(const Script& script, int frames, bool record = true,
                const std::function<double(int)>& dtOf = [](int) { return kFrame; }) {
    testing_support::QuietLog quiet;
    ScopedStateContributor walker("walker", WriteWalker);
    Engine e(EngineConfig{0.02, kSeed, 1.0 / 3.0});
    e.SetClock(std::make_unique<SteppedClock>(kClockStart));
    e.system<Preferences>();
    PlayerPrefs::SetString(kRecordKey, "{\"clicks\":0}");
    PlayerPrefs::SetInt("volume", -3);
    std::optional<InputRecorder> rec;
    if (record) rec.emplace(e, InputRecorder::Options{kRecordKey, "test session", "test build", kFrame, {}, 0});
    World w = BuildWorld(e);
    for (int n = 1; n <= frames; ++n) {
        script(static_cast<uint64_t>(n), w, e);
        if (rec) rec->Step(dtOf(n));
        else e.Step(dtOf(n));
    }
    Recorded out;
    if (rec) {
        out.recording = rec->Finish();
        out.warnings = rec->warnings();
    } else {
        out.recording.finalHash = WorldState::Hash(e);
    }
    out.counters = Read(w);
    return out;
}

struct Replayed {
    ReplayPlayer::Check check;
    std::vector<std::string> notes;
    Counters counters;
};

Replayed Replay(const Recording& r) {
    testing_support::QuietLog quiet;
    ScopedStateContributor walker("walker", WriteWalker);
    Engine e(ReplayPlayer::ConfigOf(r));
    ReplayPlayer player(e, r);
    World w = BuildWorld(e);
    player.PlayToEnd();
    std::optional<std::string> record;
    if (PlayerPrefs::HasKey(kRecordKey)) record = PlayerPrefs::GetString(kRecordKey);
    return {player.Compare(record), player.notes(), Read(w)};
}

int Count(const Recording& r, bool (*has)(const FrameInput&)) {
    int n = 0;
    for (auto& f : r.frames) n += has(f);
    return n;
}
}  // namespace

TEST(RecordReplay, RecordedSessionReplaysFrameForFrame) {
    const Recorded rec = Record(FullScript, kFrames);
    const Recording& r = rec.recording;
    EXPECT_TRUE(rec.warnings.empty());
    // The script's input is all there, and nothing else.
    EXPECT_EQ(r.frameCount, static_cast<uint64_t>(kFrames));
    EXPECT_EQ(r.frameHashes.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(r.seed, kSeed);
    EXPECT_EQ(r.clockStart, kClockStart);
    EXPECT_EQ(r.startRecord(), "{\"clicks\":0}");
    EXPECT_EQ(r.startInts.at("volume"), -3);
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return !f.joysticks.empty(); }), 3);
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return !f.clicks.empty(); }), 4);  // the tap's click comes from the pointer
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return !f.adInputs.empty(); }), 3);
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return !f.adOutcomes.empty(); }), 3);
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return f.dt.has_value(); }), 0);
    EXPECT_EQ(Count(r, [](const FrameInput& f) { return f.screen.has_value(); }), 1);
    ASSERT_NE(r.InputOf(50), nullptr);
    EXPECT_EQ(r.InputOf(50)->screen, (ScreenInput{720, 1280, Screen::kDefaultDpi}));
    // The answers on the frames that handed them to the game (the first frame to start after the
    // network answered), by request number.
    ASSERT_NE(r.InputOf(150), nullptr);
    EXPECT_EQ(r.InputOf(150)->webResponses.at(0), (WebResponseInput{2, "HEAD", false, 204, ""}));
    ASSERT_NE(r.InputOf(160), nullptr);
    EXPECT_EQ(r.InputOf(160)->webResponses.at(0).request, 1u);
    EXPECT_NE(rec.counters.trace.find("web 1 204;"), std::string::npos);
    EXPECT_LT(rec.counters.trace.find("web 1 204;"), rec.counters.trace.find("web 0 200;"));
    ASSERT_NE(r.InputOf(101), nullptr);
    EXPECT_EQ(r.InputOf(101)->clicks.at(0), (ButtonClickInput{"Shop", "Buttons/Buy"}));
    EXPECT_EQ(rec.counters.clicks, 5);
    EXPECT_EQ(rec.counters.presses, 3);
    EXPECT_EQ(rec.counters.releases, 4);
    EXPECT_EQ(rec.counters.failures, 2);  // before initialisation, and the forced no-fill
    EXPECT_EQ(rec.counters.hidden, 1);    // closed early, so no reward
    EXPECT_EQ(rec.counters.rewards, 0);
    EXPECT_EQ(r.finalRecord, "{\"clicks\":5}");

    // Through the file and back.
    Recording decoded;
    std::string error;
    ASSERT_TRUE(RecordingFile::Decode(RecordingFile::Encode(r), decoded, &error)) << error;
    const Replayed rep = Replay(decoded);
    EXPECT_TRUE(rep.check.ok()) << rep.check.recordDifference;
    EXPECT_FALSE(rep.check.firstDifferentFrame.has_value()) << *rep.check.firstDifferentFrame;
    EXPECT_TRUE(rep.notes.empty()) << rep.notes.front();
    EXPECT_EQ(rep.counters, rec.counters);
}

TEST(RecordReplay, RecorderDoesNotChangeTheRun) {
    const Recorded plain = Record(FullScript, kFrames, false);
    const Recorded recorded = Record(FullScript, kFrames, true);
    EXPECT_EQ(plain.counters, recorded.counters);
    EXPECT_EQ(plain.recording.finalHash, recorded.recording.finalHash);
    // And two recordings of the same session are the same file.
    EXPECT_EQ(RecordingFile::Encode(Record(FullScript, kFrames).recording), RecordingFile::Encode(recorded.recording));
}

TEST(RecordReplay, ChangedInputFailsAtItsFrame) {
    const Recording original = Record(FullScript, kFrames).recording;
    struct Case {
        const char* what;
        uint64_t frame;
        std::function<void(FrameInput&)> change;
        bool recordDiffers;
    };
    const Case cases[] = {
        {"joystick", 40, [](FrameInput& f) { f.joysticks.at(0).horizontal = -0.3f; }, false},
        {"pointer position", 33, [](FrameInput& f) { f.pointer->position.x += 1.f; }, false},
        {"tap dropped", 20, [](FrameInput& f) { f.pointer.reset(); }, true},
        {"click dropped", 140, [](FrameInput& f) { f.clicks.clear(); }, true},
        {"ad closed early dropped", 250, [](FrameInput& f) { f.adInputs.clear(); }, false},
        {"screen size", 50, [](FrameInput& f) { f.screen->width = 721; }, false},
        {"web answer", 160, [](FrameInput& f) { f.webResponses.at(0).httpCode = 404; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording r = original;
        bool found = false;
        for (FrameInput& f : r.frames)
            if (f.frame == c.frame) {
                c.change(f);
                found = true;
            }
        ASSERT_TRUE(found);
        const Replayed rep = Replay(r);
        EXPECT_FALSE(rep.check.ok());
        EXPECT_FALSE(rep.check.hashMatches);
        EXPECT_EQ(rep.check.recordMatches, !c.recordDiffers);
        if (c.recordDiffers) {
            EXPECT_NE(rep.check.recordDifference.find("/clicks"), std::string::npos) << rep.check.recordDifference;
        }
        ASSERT_TRUE(rep.check.firstDifferentFrame.has_value());
        EXPECT_EQ(*rep.check.firstDifferentFrame, c.frame);
    }
}

TEST(RecordReplay, LoadOutcomesComeFromTheRecording) {
    const Recorded rec = Record(FullScript, kFrames);
    // Turn the last outcome (one the service decided by its seed) round: the replay follows the
    // recording, and differs from the frame the load's answer arrives on (asked for just after
    // frame 259, answered half a second later).
    Recording r = rec.recording;
    ASSERT_EQ(r.frames.back().frame, 260u);
    AdLoadOutcome& last = r.frames.back().adOutcomes.at(0);
    last.fills = !last.fills;
    const Replayed rep = Replay(r);
    EXPECT_TRUE(rep.notes.empty());
    EXPECT_EQ(rep.counters.loads, rec.counters.loads + (last.fills ? 1 : -1));
    EXPECT_EQ(rep.counters.failures, rec.counters.failures + (last.fills ? -1 : 1));
    EXPECT_EQ(rep.check.firstDifferentFrame, std::optional<uint64_t>(259 + 30));

    // An outcome of an interstitial where the game loads a rewarded ad is out of turn: the
    // service decides, and the replay says so.
    Recording other = rec.recording;
    for (FrameInput& f : other.frames)
        for (AdLoadOutcome& o : f.adOutcomes) o.format = AdFormat::Interstitial;
    const Replayed rep2 = Replay(other);
    ASSERT_FALSE(rep2.notes.empty());
    EXPECT_NE(rep2.notes.front().find(
                  "frame 101: an advertising load of rewarded-unit (rewarded) where the recording loaded an interstitial ad"),
              std::string::npos)
        << rep2.notes.front();
}

// Unit identifiers and addresses are settings: the file holds neither, naming a forced outcome's
// unit by number and each web answer by its request, and the replay still matches every frame.
TEST(RecordReplay, ARecordingHoldsNoSettingsValue) {
    const Recorded rec = Record(FullScript, kFrames);
    const std::string bytes = RecordingFile::Encode(rec.recording);
    for (const char* value : {kUnit, "example.test", "https://"})
        EXPECT_EQ(bytes.find(value), std::string::npos) << value;
    std::vector<AdViewerRecord> forced;
    for (const FrameInput& f : rec.recording.frames)
        for (const AdViewerRecord& a : f.adInputs)
            if (a.kind == AdViewerInput::Kind::NextLoadOutcome) forced.push_back(a);
    EXPECT_EQ(forced, (std::vector<AdViewerRecord>{{AdViewerInput::Kind::NextLoadOutcome, 0, false, 1},
                                                   {AdViewerInput::Kind::NextLoadOutcome, 0, true, 1}}));
    Recording decoded;
    std::string error;
    ASSERT_TRUE(RecordingFile::Decode(bytes, decoded, &error)) << error;
    const Replayed rep = Replay(decoded);
    EXPECT_TRUE(rep.check.ok());
    EXPECT_TRUE(rep.notes.empty()) << rep.notes.front();
    EXPECT_EQ(rep.counters, rec.counters);
}

TEST(RecordReplay, InputThatCannotBeGivenIsNoted) {
    Recording r = Record(FullScript, kFrames).recording;
    for (FrameInput& f : r.frames)
        for (ButtonClickInput& c : f.clicks) c.button = "Buttons/Sell";
    r.joysticks.at(0) = "Replay:Gamepad";
    const Replayed rep = Replay(r);
    EXPECT_FALSE(rep.check.ok());
    auto noted = [&](const std::string& text) {
        for (auto& n : rep.notes)
            if (n.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(noted("frame 101: no button Buttons/Sell in Shop"));
    EXPECT_TRUE(noted("frame 260: no button Buttons/Sell in Shop"));
    EXPECT_TRUE(noted("frame 10: no joystick Replay:Gamepad"));
}

// A driver that acts inside the frame (here a subsystem, so the replayed world has the same
// objects): its pointer input still replays exactly, since what each frame latched is recorded;
// a joystick it moves before the game reads it is reported, as a replay gives it a frame late.
struct InnerDriver final : EngineSystem {
    explicit InnerDriver(Engine& e) : engine(e) {}
    Engine& engine;
    Joystick* stick = nullptr;
    bool moveStick = false;
    void PreUpdate(float) override {
        if (moveStick && engine.frameCount() == 30) stick->SetInput(0.f, 1.f);
    }
    void PostLateUpdate() override {
        const auto n = static_cast<float>(engine.frameCount());
        if (engine.frameCount() % 7 == 0) Input::Tap({n, 50.f});
        if (engine.frameCount() == 15) Input::PointerDown({20, 20});
        if (engine.frameCount() == 18) Input::PointerUp();
    }
};

TEST(RecordReplay, DriversInsideTheFrame) {
    for (bool moveStick : {false, true}) {
        SCOPED_TRACE(moveStick ? "joystick too" : "pointer only");
        auto script = [moveStick](uint64_t n, World& w, Engine& e) {
            if (n != 1) return;
            auto& d = e.system<InnerDriver>();
            d.stick = w.stick;
            d.moveStick = moveStick;
        };
        const Recorded rec = Record(script, 80);
        EXPECT_GE(rec.counters.presses, 10);
        const Replayed rep = Replay(rec.recording);
        if (!moveStick) {
            EXPECT_TRUE(rec.warnings.empty());
            EXPECT_TRUE(rep.check.ok());
            EXPECT_EQ(rep.counters, rec.counters);
        } else {
            ASSERT_EQ(rec.warnings.size(), 1u);
            EXPECT_NE(rec.warnings[0].find("joystick moved inside frame 30"), std::string::npos) << rec.warnings[0];
            EXPECT_EQ(rep.check.firstDifferentFrame, std::optional<uint64_t>(30));
        }
    }
}

// A run that dies before it ends its recording leaves the last checkpoint, which replays up to
// its frame; only the world hashes are compared, as the run never quit and saved.
TEST(RecordReplay, ACheckpointOfARunThatDiedReplays) {
    testing_support::QuietLog quiet;
    const std::string path = (std::filesystem::temp_directory_path() / ("beastbrew-checkpoint-" +
                                                                          std::to_string(::getpid()) + ".bbr"))
                                 .string();
    {
        ScopedStateContributor walker("walker", WriteWalker);
        Engine e(EngineConfig{0.02, kSeed, 1.0 / 3.0});
        e.SetClock(std::make_unique<SteppedClock>(kClockStart));
        e.system<Preferences>();
        InputRecorder rec(e, InputRecorder::Options{kRecordKey, "dies", "test build", kFrame, path, 100});
        World w = BuildWorld(e);
        for (int n = 1; n <= 250; ++n) {
            FullScript(static_cast<uint64_t>(n), w, e);
            rec.StepFrame();
        }
        // No Finish: the run is gone at frame 250.
    }
    Recording r;
    std::string error;
    ASSERT_TRUE(RecordingFile::Load(path, r, &error)) << error;
    std::filesystem::remove(path);
    EXPECT_TRUE(r.cutShort);
    EXPECT_EQ(r.frameCount, 200u);
    const Replayed rep = Replay(r);
    EXPECT_TRUE(rep.check.ok());
    EXPECT_FALSE(rep.check.recordCompared);
    EXPECT_FALSE(rep.check.firstDifferentFrame.has_value());

    // A changed input is still found.
    for (FrameInput& f : r.frames)
        if (f.frame == 140) f.clicks.clear();
    const Replayed changed = Replay(r);
    EXPECT_FALSE(changed.check.ok());
    EXPECT_EQ(changed.check.firstDifferentFrame, std::optional<uint64_t>(140));
}

TEST(RecordReplay, FrameTimesThatVaryAreKept) {
    auto dtOf = [](int n) { return n % 3 == 0 ? 1.0 / 30.0 : n % 5 == 0 ? 0.05 : kFrame; };
    const Recorded rec = Record(FullScript, 150, true, dtOf);
    EXPECT_GT(Count(rec.recording, [](const FrameInput& f) { return f.dt.has_value(); }), 50);
    const Replayed rep = Replay(rec.recording);
    EXPECT_TRUE(rep.check.ok());
    EXPECT_EQ(rep.counters, rec.counters);
}
