#pragma once
// An observable box around one value of the saved record. Setting a different value asks the save
// system for a throttled save and then tells the subscribers; setting an equal value does nothing.
// For the list type "equal" means the very same list object (the box's own list): a list changed
// in place does not pass through the setter, so its owner saves with SLS::Save().
#include <charconv>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace stored_value_detail {
// Defined by the save system: a throttled save request of SaveLoadSystem::Instance(), if any.
void RequestSave();
// While a stored text is being read into a record, the boxes' setters request no save: the
// record being filled is not yet (or never becomes) the one the save system writes.
int& ReadingDepth();
struct ReadingScope {
    ReadingScope() { ++ReadingDepth(); }
    ~ReadingScope() { --ReadingDepth(); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

template <class T>
constexpr bool kByValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;

std::string Text(int v);
std::string Text(float v);
std::string Text(bool v);
std::string Text(const std::vector<int>& v);
}  // namespace stored_value_detail

template <class T>
class StoredValue {
public:
    // Scalars travel by value; the list by reference.
    using Arg = std::conditional_t<stored_value_detail::kByValue<T>, T, const T&>;

    StoredValue() : value_() {}
    explicit StoredValue(T v) : value_(std::move(v)) {}
    StoredValue(const StoredValue&) = delete;
    StoredValue& operator=(const StoredValue&) = delete;

    // Raised after each real change, with the new value.
    engine::Event<Arg> OnValueChanged;

    Arg Value() const { return value_; }
    // The held list itself, for changes in place (the caller then saves with SLS::Save()).
    template <class U = T, class = std::enable_if_t<!stored_value_detail::kByValue<U>>>
    T& Value() { return value_; }

    void SetValue(Arg v) {
        if (Same(v)) return;
        value_ = v;
        stored_value_detail::RequestSave();
        OnValueChanged.Raise(value_);
    }

    std::string ToString() const { return stored_value_detail::Text(value_); }

private:
    bool Same(Arg v) const {
        if constexpr (stored_value_detail::kByValue<T>) return value_ == v;
        else return &v == &value_;
    }
    T value_;
};
