#pragma once
// Playback position inside one clip, and which of the clip's events an advance crosses.
//
// Time is kept in double seconds from the moment the clip (re)started and keeps growing past the
// end: for a looping clip the whole part of time / length is the number of loops played. An event
// at t fires when an advance goes from before t to t or later, once per loop; the first advance
// after a restart also includes the starting instant itself, so events at 0 fire. Comparisons
// carry the engine's microsecond of slack, so an event at 0.3 s is reached on the frame whose
// accumulated time is 0.3 s even when 1/60 s steps sum to a hair less.
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipTime {
public:
    static constexpr double kSlack = 1e-6;

    void Restart(double at = 0.0);
    // Moves forward by delta seconds (negative deltas are treated as 0) and appends the events
    // crossed, loop by loop in time order.
    void Advance(const AnimationClip& clip, double delta, std::vector<const AnimationEvent*>* crossed) {
        const double from = time_;
        time_ += delta > 0.0 ? delta : 0.0;
        lo_ = fresh_ ? from - kSlack : from + kSlack;
        hi_ = time_ + kSlack;
        fresh_ = false;
        if (crossed && !clip.events.empty()) AppendEvents(clip, crossed);
    }

    double time() const { return time_; }
    // time / length (1 for a clip without length), growing past 1 as the clip plays on.
    double normalizedTime(const AnimationClip& clip) const;
    // True when the last advance crossed the normalised point n (0..1) of any loop.
    bool LastAdvanceCrossedInLoop(const AnimationClip& clip, double n) const;

private:
    // Appends the events of the clip the last advance crossed.
    void AppendEvents(const AnimationClip& clip, std::vector<const AnimationEvent*>* crossed) const;
    // Appends the events crossed by the last advance, given in time order by eventAt(0..count).
    template <class EventAt>
    void AppendCrossed(const AnimationClip& clip, size_t count, EventAt eventAt, std::vector<const AnimationEvent*>* crossed) const;
    bool Crossed(double point) const { return point > lo_ && point <= hi_; }
    double time_ = 0.0;
    bool fresh_ = true;
    // The window of the last advance, exclusive below and inclusive above, slack applied.
    double lo_ = 0.0, hi_ = 0.0;
};

}  // namespace engine
