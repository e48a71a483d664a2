/*
 * Plays one clip at a time from a list of named clips and raises the events its time passes. Play
 * picks the clip and restarts the time, and Advance moves it, delivers events and ends a clip that
 * does not loop. Handlers run in the middle of Advance and may play, stop or add clips, so starts_
 * counts the plays and shows whether the clip has been started anew since.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

namespace {
// playingClip returns a reference, so the answer for no clip needs a string that outlives the
// call.
const std::string kNone;
}

void Animation::AddClip(AnimationClip c) {
    if (clip.empty()) clip = c.name;
    const int i = Find(c.name);
    // Replacing in place keeps the other indices, and so playing_, valid.
    if (i >= 0) clips_[static_cast<size_t>(i)] = std::move(c);
    else clips_.push_back(std::move(c));
}

int Animation::Find(const std::string& clipName) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clipName) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::GetClip(const std::string& clipName) const {
    const int i = Find(clipName);
    return i < 0 ? nullptr : &clips_[static_cast<size_t>(i)];
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& clipName) {
    const int i = Find(clipName);
    // An unknown name leaves the current clip playing.
    if (i < 0) {
        Log::Warning("Animation on '" + name() + "': clip '" + clipName + "' could not be found");
        return false;
    }
    playing_ = i;
    time_.Restart();
    ++starts_;
    return true;
}

void Animation::Stop() { playing_ = -1; }

void Animation::Stop(const std::string& clipName) {
    if (IsPlaying(clipName)) Stop();
}

bool Animation::IsPlaying(const std::string& clipName) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == clipName;
}

const std::string& Animation::playingClip() const {
    return playing_ >= 0 ? clips_[static_cast<size_t>(playing_)].name : kNone;
}

void Animation::Advance(float dt) {
    if (playing_ < 0 || !isActiveAndEnabled()) return;
    const AnimationClip& current = clips_[static_cast<size_t>(playing_)];
    // What the end check needs is read now: a handler may replace or move the clips.
    const bool loop = current.loop;
    const float length = current.length;
    // The buffer is taken out of the member while handlers run and handed back afterwards, which
    // reuses its memory from frame to frame.
    std::vector<const AnimationEvent*> crossed = std::move(crossed_);
    crossed.clear();
    time_.Advance(current, static_cast<double>(dt) * speed, &crossed);
    const uint64_t start = starts_;
    const bool delivered = crossed.empty() || DeliverCrossed(crossed, start);
    crossed_ = std::move(crossed);
    if (!delivered) return;
    // The start count is compared again because the handler of the last event may have played a
    // clip, which must not be ended here.
    if (starts_ == start && playing_ >= 0 && !loop && time_.time() + ClipTime::kSlack >= length) playing_ = -1;
}

bool Animation::DeliverCrossed(const std::vector<const AnimationEvent*>& crossed, uint64_t start) {
    // The names are copied before any handler runs, as a handler adding a clip may move the
    // events they point into.
    std::vector<std::string> names;
    names.reserve(crossed.size());
    for (const AnimationEvent* e : crossed) names.push_back(e->functionName);
    for (const std::string& name : names) {
        // Tested before each event, so a handler that stops, restarts or disables the animation
        // drops the events still waiting.
        if (starts_ != start || playing_ < 0 || !isActiveAndEnabled()) return false;
        handlers_.Deliver(name);
        eventRaised.Raise(name);
    }
    return true;
}

void Animation::OnEnable() {
    Engine::Current().system<AnimationSystem>().Add(this);
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() {
    // Playback is forgotten on disable, so enabling again starts from the beginning or not at all.
    playing_ = -1;
    if (auto* sys = Engine::Current().findSystem<AnimationSystem>()) sys->Remove(this);
}

}  // namespace engine
