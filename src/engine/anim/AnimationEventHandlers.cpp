/*
 * Keeps named callbacks and runs those matching an event. Removal only marks entries dead; Compact
 * erases them once no delivery is running, so the indices a running Deliver walks stay valid even
 * when handlers call back in.
 */
#include "engine/anim/AnimationEventHandlers.h"

#include <algorithm>

namespace engine {

namespace {
// Handlers an animated object usually registers (a character's body has up to four; the player's
// own body has more and grows the list once, as the level is built).
constexpr size_t kHandlerRoom = 4;
}  // namespace

AnimationEventHandlers::AnimationEventHandlers() { entries_.reserve(kHandlerRoom); }

AnimationEventHandlers::Name::Name(std::string_view text) {
    if (text.size() <= kInline) {
        text.copy(inline_, text.size());
        size_ = static_cast<uint8_t>(text.size());
    } else {
        // A 30-character name still fits inline; at 31 it goes here, and size_ becomes a marker no
        // inline length can equal.
        long_.assign(text);
        size_ = kLong;
    }
}

void AnimationEventHandlers::Add(std::string_view event, Component* owner, std::function<void()> fn) {
    if (!fn) return;
    Entry e;
    e.event = Name(event);
    // Kept apart from the Ref, so a handler without an owner is not mistaken for one whose owner
    // is gone.
    e.owned = owner != nullptr;
    e.owner = Ref<Component>(owner);
    e.ownerKey = owner;
    e.fn = std::move(fn);
    entries_.push_back(std::move(e));
}

void AnimationEventHandlers::Remove(const Component* owner) {
    // A null owner matches nothing here; the overload below takes null to mean the ownerless
    // handlers.
    for (auto& e : entries_)
        if (e.owned && e.ownerKey == owner) e.live = false;
    dirty_ = true;
    Compact();
}

void AnimationEventHandlers::Remove(std::string_view event, const Component* owner) {
    for (auto& e : entries_)
        if (e.event.view() == event && (e.owned ? e.ownerKey == owner : owner == nullptr)) e.live = false;
    dirty_ = true;
    Compact();
}

void AnimationEventHandlers::Clear() {
    for (auto& e : entries_) e.live = false;
    dirty_ = true;
    Compact();
}

bool AnimationEventHandlers::Has(std::string_view event) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.event.view() == event && Alive(e); });
}

int AnimationEventHandlers::Deliver(std::string_view event) {
    ++delivering_;
    int called = 0;
    // Entries added by handlers land past n, and nothing is erased meanwhile.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].event.view() != event) continue;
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
    // In a nested delivery the count is still above zero, so erasing waits for the outermost one.
    Compact();
    return called;
}

void AnimationEventHandlers::Compact() {
    if (delivering_ > 0 || !dirty_) return;
    std::erase_if(entries_, [this](const Entry& e) { return !Alive(e); });
    dirty_ = false;
}

}  // namespace engine
