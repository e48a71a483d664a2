#include "model/PlayRecording.h"

#include <cstdio>

#include "content/ReplaySnapshot.h"
#include "engine/replay/BuildId.h"
#include "engine/replay/RecordingFile.h"
#include "game/save/SaveLoadSystem.h"

namespace play {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// A session that crashes still leaves its recording up to the last of these (30 s at 60 frames).
constexpr uint64_t kCheckpointFrames = 1800;

engine::InputRecorder::Options OptionsFor(const std::string& path) {
    // The game's state goes into every frame's hash, as the headless replay will hash it.
    ReplaySnapshot::RegisterAll();
    return {SaveLoadSystem::DataKey, "beastbrew-play", engine::BuildId::OfThisProgram(), kFrame, path, kCheckpointFrames};
}
}  // namespace

PlayRecording::PlayRecording(engine::Engine& engine, std::string path, const std::string& values)
    : recorder_(engine, OptionsFor(path)), path_(std::move(path)) {
    // The section `beastbrew replay` builds the recorded game with.
    if (!values.empty()) recorder_.SetSection("values", values);
}

bool PlayRecording::Finish() {
    for (const std::string& w : recorder_.warnings()) std::fprintf(stderr, "beastbrew-play: recording: %s\n", w.c_str());
    std::string error;
    if (!engine::RecordingFile::Save(path_, recorder_.Finish(), &error)) {
        std::fprintf(stderr, "beastbrew-play: cannot write the recording: %s\n", error.c_str());
        return false;
    }
    std::printf("beastbrew-play: recorded %llu frames to %s\n", static_cast<unsigned long long>(recorder_.frames()),
                path_.c_str());
    return true;
}

}  // namespace play
