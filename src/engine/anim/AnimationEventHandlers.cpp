#include "engine/anim/AnimationEventHandlers.h"

#include <algorithm>

namespace engine {

void AnimationEventHandlers::Add(const std::string& event, Component* owner, std::function<void()> fn) {
    if (!fn) return;
    Entry e;
    e.event = event;
    e.owned = owner != nullptr;
    e.owner = Ref<Component>(owner);
    e.ownerKey = owner;
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
}

void AnimationEventHandlers::Remove(const Component* owner) {
    for (auto& e : entries_)
        if (e.owned && e.ownerKey == owner) e.live = false;
    dirty_ = true;
    Compact();
}

void AnimationEventHandlers::Remove(const std::string& event, const Component* owner) {
    for (auto& e : entries_)
        if (e.event == event && (e.owned ? e.ownerKey == owner : owner == nullptr)) e.live = false;
    dirty_ = true;
    Compact();
}

void AnimationEventHandlers::Clear() {
    for (auto& e : entries_) e.live = false;
    dirty_ = true;
    Compact();
}

bool AnimationEventHandlers::Has(const std::string& event) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.event == event && Alive(e); });
}

int AnimationEventHandlers::Deliver(const std::string& event) {
    ++delivering_;
    int called = 0;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].event != event) continue;
        if (!Alive(entries_[i])) {
            dirty_ = true;
            continue;
        }
        // Copy: the handler may add entries and move the vector.
        std::function<void()> fn = entries_[i].fn;
        fn();
        ++called;
    }
    --delivering_;
    Compact();
    return called;
}

void AnimationEventHandlers::Compact() {
    if (delivering_ > 0 || !dirty_) return;
    std::erase_if(entries_, [this](const Entry& e) { return !Alive(e); });
    dirty_ = false;
}

}  // namespace engine
