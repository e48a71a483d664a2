#include "engine/platform/EventParameters.h"

namespace engine {

EventParameters::EventParameters(std::initializer_list<Entry> entries) {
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
