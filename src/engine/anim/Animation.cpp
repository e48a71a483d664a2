#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

namespace {
const std::string kNone;
}

void Animation::AddClip(AnimationClip c) {
    if (clip.empty()) clip = c.name;
    const int i = Find(c.name);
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
    const AnimationClip current = clips_[static_cast<size_t>(playing_)];
    std::vector<const AnimationEvent*> crossed;
    time_.Advance(current, static_cast<double>(dt) * speed, &crossed);
    const uint64_t start = starts_;
    for (const AnimationEvent* e : crossed) {
        if (starts_ != start || playing_ < 0 || !isActiveAndEnabled()) return;
        handlers_.Deliver(e->functionName);
        eventRaised.Raise(e->functionName);
    }
    if (starts_ == start && playing_ >= 0 && !current.loop && time_.time() + ClipTime::kSlack >= current.length)
        playing_ = -1;
}

void Animation::OnEnable() {
    Engine::Current().system<AnimationSystem>().Add(this);
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() {
    playing_ = -1;
    if (auto* sys = Engine::Current().findSystem<AnimationSystem>()) sys->Remove(this);
}

}  // namespace engine
