#include "engine/anim/detail/ClipTime.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ClipTime::Restart(double at) {
    time_ = at < 0.0 ? 0.0 : at;
    fresh_ = true;
    lo_ = hi_ = time_;
}

double ClipTime::normalizedTime(const AnimationClip& clip) const {
    return clip.length > 0.f ? time_ / clip.length : 1.0;
}

void ClipTime::AppendEvents(const AnimationClip& clip, std::vector<const AnimationEvent*>* crossed) const {
    const auto earlier = [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; };
    if (std::is_sorted(clip.events.begin(), clip.events.end(), earlier)) {
        // Clips almost always list their events in time order: walk them where they are.
        AppendCrossed(clip, clip.events.size(), [&](size_t i) { return &clip.events[i]; }, crossed);
        return;
    }
    // Out of order: walk them through a kept list sorted by time, events at the same time in the
    // order the clip lists them. Insertion sort keeps that order and needs no buffer of its own.
    thread_local std::vector<const AnimationEvent*> byTime;
    byTime.clear();
    for (const AnimationEvent& e : clip.events) {
        byTime.push_back(&e);
        for (size_t j = byTime.size() - 1; j > 0 && e.time < byTime[j - 1]->time; --j) std::swap(byTime[j], byTime[j - 1]);
    }
    AppendCrossed(clip, byTime.size(), [&](size_t i) { return byTime[i]; }, crossed);
}

template <class EventAt>
void ClipTime::AppendCrossed(const AnimationClip& clip, size_t count, EventAt eventAt,
                             std::vector<const AnimationEvent*>* crossed) const {
    const double len = clip.length;
    const bool loops = clip.loop && len > 0.0;
    const long first = loops ? std::max(0L, static_cast<long>(std::floor(lo_ / len)) - 1) : 0;
    const long last = loops ? static_cast<long>(std::floor(hi_ / len)) : 0;
    for (long k = first; k <= last; ++k)
        for (size_t i = 0; i < count; ++i) {
            const AnimationEvent* e = eventAt(i);
            if (Crossed(static_cast<double>(k) * len + e->time)) crossed->push_back(e);
        }
}

bool ClipTime::LastAdvanceCrossedInLoop(const AnimationClip& clip, double n) const {
    const double len = clip.length;
    if (len <= 0.0) return Crossed(0.0);
    const long first = std::max(0L, static_cast<long>(std::floor(lo_ / len)) - 1);
    const long last = static_cast<long>(std::floor(hi_ / len));
    for (long k = first; k <= last; ++k)
        if (Crossed((static_cast<double>(k) + n) * len)) return true;
    return false;
}

}  // namespace engine
