#pragma once
// The legacy animation component: a set of named clips, one of them the default, played one at
// a time. A clip that does not loop stops at its end; a looping clip plays until stopped. Clip
// events are delivered to handlers registered by name, as for the Animator. With
// playAutomatically the default clip starts whenever the component becomes enabled; disabling
// stops playback.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/detail/ClipTime.h"
#include "engine/core/Core.h"

namespace engine {

class Animation final : public Component {
public:
    bool playAutomatically = true;
    std::string clip;  // name of the default clip; the first clip added when left empty
    float speed = 1.f;

    // Adds or replaces the clip with that name.
    void AddClip(AnimationClip c);
    const AnimationClip* GetClip(const std::string& clipName) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }

    // Plays the default clip, or the named one, from its start; false when there is no such clip.
    bool Play();
    bool Play(const std::string& clipName);
    void Stop();
    void Stop(const std::string& clipName);
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& clipName) const;
    // The clip playing, empty when stopped.
    const std::string& playingClip() const;
    float time() const { return static_cast<float>(time_.time()); }

    void On(std::string_view event, Component* owner, std::function<void()> fn) { handlers_.Add(event, owner, std::move(fn)); }
    void Off(const Component* owner) { handlers_.Remove(owner); }
    Event<const std::string&> eventRaised;

    // One step of dt seconds (what the animation system does every frame).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    int Find(const std::string& clipName) const;
    // Delivers the events in order; false when a handler restarted, stopped or disabled playback.
    bool DeliverCrossed(const std::vector<const AnimationEvent*>& crossed, uint64_t start);
    std::vector<AnimationClip> clips_;
    // Reused for the events an advance crosses, so a frame allocates nothing.
    std::vector<const AnimationEvent*> crossed_;
    int playing_ = -1;
    ClipTime time_;
    uint64_t starts_ = 0;
    AnimationEventHandlers handlers_;
};

}  // namespace engine
