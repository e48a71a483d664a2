#pragma once
// Parameters of an analytics or app event: string keys to boxed values, kept in the order they
// were added, because the reports are read (and written to the events file) in that order.
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using EventValue = std::variant<bool, int, double, std::string>;

class EventParameters {
public:
    // One key and its value. The constructors pick the value's kind from the argument, so a text
    // literal is a string and never decays to a boolean.
    struct Entry {
        Entry(std::string k, bool v) : key(std::move(k)), value(v) {}
        Entry(std::string k, int v) : key(std::move(k)), value(v) {}
        Entry(std::string k, double v) : key(std::move(k)), value(v) {}
        Entry(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
        Entry(std::string k, const char* v) : key(std::move(k)), value(std::string(v ? v : "")) {}
        Entry(std::string k, EventValue v) : key(std::move(k)), value(std::move(v)) {}
        bool operator==(const Entry&) const = default;
        std::string key;
        EventValue value;
    };

    EventParameters() = default;
    EventParameters(std::initializer_list<Entry> entries);

    // Adds a key at the end; a key already present keeps its place and takes the new value.
    EventParameters& Add(Entry entry);
    const EventValue* Find(const std::string& key) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> Keys() const;
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool operator==(const EventParameters&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
