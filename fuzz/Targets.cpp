/*
 * Makes the seed files by playing the game headless, and feeds inputs to the readers or to a fresh
 * game. MakeSeeds runs an engine with a recorder and the autoplay bot, gathers what the run
 * leaves, and adds a default and a late-game record. The readers nest as the data does: ReadPrefs
 * and ReadRecording pass the record texts they find to ReadRecord. MakeSeeds and PlayGame each own
 * an Engine and repeat the same frame order: the bot acts, waiting web requests fail, then the
 * frame runs.
 */
#include "fuzz/Targets.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "content/AutoPilot.h"
#include "content/MainScene.h"
#include "content/ReplaySnapshot.h"
#include "engine/core/Clock.h"
#include "engine/core/Core.h"
#include "engine/input/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WebRequestSystem.h"
#include "engine/platform/WebTransfer.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/RecordDifference.h"
#include "engine/replay/RecordingFile.h"
#include "game/save/SaveLoadData.h"
#include "game/save/SaveLoadSystem.h"

namespace fuzz {

namespace fs = std::filesystem;
using engine::Engine;

const char* NameOf(Target t) {
    // Without a default case a compiler can warn when a new enumerator has no name here.
    switch (t) {
        case Target::Record: return "record";
        case Target::Prefs: return "prefs";
        case Target::Recording: return "recording";
        case Target::Game: return "game";
    }
    return "?";
}

namespace {
constexpr double kFrame = 1.0 / 60.0;

// No web request leaves the machine: each one fails in the frame after it was made.
struct Offline {
    // Subscribes to system creation, so it has to be constructed before the web request system
    // exists; otherwise that system is never switched to offline.
    explicit Offline(Engine& e) : engine(e) {
        e.systemCreated.Subscribe(this, [](engine::EngineSystem& s) {
            if (auto* web = dynamic_cast<engine::WebRequestSystem*>(&s)) web->offline = true;
        });
    }
    // Uses the engine, so an Offline must be declared after its Engine and is then destroyed
    // before it.
    ~Offline() { engine.systemCreated.Unsubscribe(this); }
    void Answer() const {
        if (auto* web = engine.findSystem<engine::WebRequestSystem>())
            web->DeliverWaiting(true, 0, "offline");
    }
    Engine& engine;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A record late in the game loop: every member away from its default.
std::string LateRecord() {
    SaveLoadData d;
    GameData& g = d.Game;
    g.Level.SetValue(12);
    g.Ant.SetValue(14);
    g.Scprpion.SetValue(3);
    g.Coins.SetValue(480);
    g.AntStation.SetValue(6);
    g.CrabStation.SetValue(2);
    g.AntStationFill.SetValue(7.25f);
    g.ScorpionStationFill.SetValue(0.5f);
    g.CurentWave.SetValue(7);
    g.WaveCount.SetValue(2);
    g.MakeBottels.SetValue(23);
    g.TutorialStep.SetValue(14);
    g.Boss.SetValue(-1);
    g.FinishWave.SetValue(true);
    g.Tutor.SetValue(false);
    g.CanShowAds.SetValue(true);
    g.FirstStart.SetValue(false);
    g.SetStation = {ResType::Ant, ResType::Scorpoion, ResType::Null, ResType::Null};
    g.Gates = {true, false, false, false};
    g.ReceptionPoints = {true, true, false, false};
    g.OpenRes = {true, true, true, false};
    g.StationPoints = {true, true, false, false};
    g.GateCoin = {0, 35, 0, 0};
    g.ReceptonPointsCoin = {0, 0, 12, 0};
    d.TutorialData.Passed.SetValue({0, 1, 2});
    return d.ToJson();
}
}  // namespace

Seeds MakeSeeds(double seconds, uint64_t seed) {
    Seeds s;
    // The process id in the name keeps fuzz processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("beastbrew-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";
    {
        Engine eng(engine::EngineConfig{0.02, seed, 1.0 / 3.0});
        Offline offline(eng);
        // The clock is given a fixed value in place of the current time, so the seeds do not
        // depend on when they are made.
        eng.SetClock(std::make_unique<engine::SteppedClock>(1.7e9));
        eng.system<engine::Preferences>().Open(prefs.string());
        ReplaySnapshot::RegisterAll();
        // Created before the scene load is requested, so the recorder is in place before the first
        // frame is stepped.
        auto recorder = std::make_unique<engine::InputRecorder>(
            eng, engine::InputRecorder::Options{SaveLoadSystem::DataKey, "fuzz seed", "fuzz", kFrame, "", 0});
        MainScene::RegisterAll();
        eng.LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
        AutoPilot pilot(seed);
        // The limit is tested between frames, so the frame that crosses it is still played to its
        // end.
        while (eng.unscaledTime() < seconds) {
            pilot.Drive();
            offline.Answer();
            recorder->StepFrame();
        }
        // Writes the preferences to disk now, because the file is read back as a seed after this
        // block.
        engine::PlayerPrefs::Save();
        s.recordings.push_back(engine::RecordingFile::Encode(recorder->Finish()));
        s.records.push_back(engine::PlayerPrefs::GetString(SaveLoadSystem::DataKey));
        // The recorder was built on this engine, so it is released while the engine is still
        // alive.
        recorder.reset();
        engine::Application::Quit();
    }
    s.prefs.push_back(ReadFile(prefs));
    s.records.push_back(SaveLoadData().ToJson());
    // Must stay the last record added: the block below takes records.back() as the late record.
    s.records.push_back(LateRecord());
    // The preference file of the late record, as the store writes it.
    {
        engine::PreferenceStore store((dir / "late.json").string());
        store.SetString(SaveLoadSystem::DataKey, s.records.back());
        store.SetInt("count", 3);
        store.Save();
    }
    s.prefs.push_back(ReadFile(dir / "late.json"));
    fs::remove_all(dir);
    return s;
}

void ReadRecord(const std::string& text) {
    SaveLoadData::ReadReport report;
    std::string error;
    auto d = SaveLoadData::FromJson(text, &error, &report);
    // A text that is refused is a normal outcome, and so is one that needed no clamping. The
    // second read is made just for records that had values moved into range.
    if (d && report.clamped > 0) {
        // What was moved into range writes a text that reads back with nothing left to move.
        const std::string again = d->ToJson();
        SaveLoadData::ReadReport second;
        if (!SaveLoadData::FromJson(again, &error, &second) || second.clamped != 0) {
            std::fprintf(stderr, "fuzz: a record read from a text does not read back unchanged: %s\n",
                         second.Summary().c_str());
            // Aborting turns a broken rule into a crash, which is what the fuzz program counts as
            // a fault.
            std::abort();
        }
    }
}

void ReadPrefs(const std::string& text) {
    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::string error;
    if (engine::PreferenceStore::ParseText(text, strings, ints, &error)) {
        auto it = strings.find(SaveLoadSystem::DataKey);
        // The record is itself a JSON text stored as a string, so a preference file that parses
        // can still carry a damaged record inside.
        if (it != strings.end()) ReadRecord(it->second);
    }
}

void ReadRecording(const std::string& bytes) {
    engine::Recording r;
    std::string error;
    // Refusing the bytes is an accepted result; what matters is that decoding returns.
    if (!engine::RecordingFile::Decode(bytes, r, &error)) return;
    if (auto start = r.startRecord()) ReadRecord(*start);
    if (r.finalRecord) {
        ReadRecord(*r.finalRecord);
        // A replay compares the recorded final record with its own.
        engine::RecordDifference::Describe(r.finalRecord, SaveLoadData().ToJson());
    }
}

void PlayGame(const std::string& record, int frames, uint64_t seed) {
    Engine eng(engine::EngineConfig{0.02, seed, 1.0 / 3.0});
    Offline offline(eng);
    // Stored before the scene is loaded, so that the game finds the record when it starts. Unlike
    // MakeSeeds, nothing here opens a preference file.
    eng.system<engine::Preferences>().store().SetString(SaveLoadSystem::DataKey, record);
    MainScene::RegisterAll();
    eng.LoadSceneAsync(MainScene::kName, engine::LoadSceneMode::Single);
    AutoPilot pilot(seed);
    for (int i = 0; i < frames; ++i) {
        pilot.Drive();
        offline.Answer();
        // Runs a single frame per call, so the bot and the failed web answers get their turn
        // before each one.
        eng.RunFrames(1, kFrame);
    }
    engine::Application::Quit();
}

// Discards the last eight bytes, mutated or not, and appends the hash of the rest. A 20-byte input
// keeps 12 bytes and comes back 20 long; one shorter than eight bytes is returned unchanged.
std::string WithChecksum(std::string bytes) {
    // The file ends in the 64-bit FNV-1a hash of everything before it, little-endian.
    if (bytes.size() < 8) return bytes;
    bytes.resize(bytes.size() - 8);
    uint64_t h = 0xcbf29ce484222325ull;
    // Read as unsigned, since a negative char would spread its sign into the upper bits of the
    // hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // The lowest byte goes first, and the cast keeps just the low eight bits of each shift.
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(h >> (8 * i));
    return bytes;
}

}  // namespace fuzz
