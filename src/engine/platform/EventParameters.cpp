/*
 * Add and Find look entries up by key with a linear search, while AssignFrom works by position and
 * overwrites entries in place.
 */
#include "engine/platform/EventParameters.h"

namespace engine {

EventParameters::EventParameters(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    // Going through Add merges repeated keys: a=1, b=2, a=3 becomes a=3, b=2.
    for (const Entry& e : entries) Add(e);
}

EventParameters& EventParameters::Add(Entry entry) {
    for (Entry& e : entries_)
        if (e.key == entry.key) {
            e.value = std::move(entry.value);
            return *this;
        }
    entries_.push_back(std::move(entry));
    return *this;
}

void EventParameters::AssignFrom(const EventParameters& other) {
    if (this == &other) return;
    const size_t n = other.entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        entries_[i].key.assign(other.entries_[i].key);
        detail::AssignValue(entries_[i].value, other.entries_[i].value);
    }
    // At most one of these two steps acts: going from five entries to three erases the last two,
    // and from three to five copies entries 3 and 4.
    if (entries_.size() > n) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n), entries_.end());
    for (size_t i = entries_.size(); i < n; ++i) entries_.push_back(other.entries_[i]);
}

// The pointer leads into the entry vector, so adding or removing entries can invalidate it.
const EventValue* EventParameters::Find(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

std::vector<std::string> EventParameters::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

}  // namespace engine
