#pragma once
// Parameters of an analytics or app event: string keys to boxed values, kept in the order they
// were added, because the reports are read (and written to the events file) in that order.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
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

    // Room for this many entries without growing.
    void Reserve(size_t n) { entries_.reserve(n); }
    // Becomes a copy of `other`, writing into the entries it already holds: keys and texts are
    // assigned into the strings they replace, so a list refilled with lists of the same shape
    // takes nothing from the heap once its strings are long enough.
    void AssignFrom(const EventParameters& other);

    // Writes a list from its first entry on, in place, like AssignFrom: each Set is the next
    // entry (the keys given must differ, as the entries of a report do); the list ends, dropping
    // any entries left from before, when the writer goes.
    //
    //   { EventParameters::Writer w(params); w.Set("ad_type", "rewarded").Set("connection", 1); }
    class Writer {
    public:
        explicit Writer(EventParameters& p) : p_(p) {}
        ~Writer() { p_.entries_.erase(p_.entries_.begin() + static_cast<std::ptrdiff_t>(n_), p_.entries_.end()); }
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        Writer& Set(std::string_view key, bool v) { return Put(key, v); }
        Writer& Set(std::string_view key, int v) { return Put(key, v); }
        Writer& Set(std::string_view key, double v) { return Put(key, v); }
        Writer& Set(std::string_view key, std::string_view v) { return Put(key, v); }
        Writer& Set(std::string_view key, const char* v) { return Put(key, std::string_view(v ? v : "")); }
        Writer& Set(std::string_view key, const std::string& v) { return Put(key, std::string_view(v)); }

    private:
        template <class T>
        Writer& Put(std::string_view key, const T& v);
        EventParameters& p_;
        size_t n_ = 0;
    };

private:
    std::vector<Entry> entries_;
};

namespace detail {
// Stores `v` in `into`, keeping the string `into` holds when both are texts.
inline void AssignValue(EventValue& into, std::string_view v) {
    if (auto* s = std::get_if<std::string>(&into)) s->assign(v);
    else into.emplace<std::string>(v);
}
template <class T>
inline void AssignValue(EventValue& into, const T& v) {
    into = v;
}
inline void AssignValue(EventValue& into, const EventValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) AssignValue(into, std::string_view(*s));
    else into = v;
}
}  // namespace detail

template <class T>
EventParameters::Writer& EventParameters::Writer::Put(std::string_view key, const T& v) {
    std::vector<Entry>& e = p_.entries_;
    if (n_ < e.size()) {
        e[n_].key.assign(key);
        detail::AssignValue(e[n_].value, v);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        e.emplace_back(std::string(key), std::string(v));
    } else {
        e.emplace_back(std::string(key), v);
    }
    ++n_;
    return *this;
}

}  // namespace engine
