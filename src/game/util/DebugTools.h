/*
 * Turns collections into text and writes them to the log. ItemsToString and PairsToString walk a
 * range, join the text of its elements and put the caption on top; the ListAllItems overloads log
 * the result. The PairRange concept selects the overload, and ToText picks an element's text form
 * at compile time from its type.
 */
#pragma once
// Text dumps of collections for the log. An item's text comes from the given function, or from
// its own text form: strings as they are, numbers in their shortest decimal form, bools as
// "True"/"False", enums as their number, components and other objects through ToString().
#include <charconv>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Core.h"

template <class T>
using ToStringFunc = std::function<std::string(const T&)>;

// A range of key-value pairs (a map or dictionary).
template <class M>
concept PairRange = requires(const M& m) {
    // Only members named first and second are required, so a vector of pairs qualifies as well as
    // a map.
    std::begin(m)->first;
    std::begin(m)->second;
};

class DebugTools {
public:
    template <class Range, class T = std::decay_t<decltype(*std::begin(std::declval<const Range&>()))>>
    static std::string ItemsToString(const Range& items, const std::string& caption = {},
                                     ToStringFunc<T> toString = {}, const std::string& delim = ", ",
                                     bool skipNumbers = false) {
        std::string text;
        int counter = 0;
        for (const auto& item : items) {
            if (!text.empty()) text += delim;
            // Items "a" and "b" give "0: a, 1: b", or "a, b" when numbers are skipped.
            if (!skipNumbers) text += std::to_string(counter) + ": ";
            text += toString ? toString(item) : ToText(item);
            ++counter;
        }
        return WithCaption(caption, text);
    }

    // The constraint keeps pair ranges out, so a call with a map resolves to the overload below.
    template <class Range, class T = std::decay_t<decltype(*std::begin(std::declval<const Range&>()))>>
        requires(!PairRange<Range>)
    static void ListAllItems(const Range& items, const std::string& caption = {}, ToStringFunc<T> toString = {},
                             bool skipNumbers = false) {
        engine::Log::Info(ItemsToString(items, caption, std::move(toString), "\n", skipNumbers));
    }

    // Key-value pairs, one "key: value" line each.
    template <PairRange Map>
    static void ListAllItems(const Map& dictionary, const std::string& caption = {}) {
        engine::Log::Info(PairsToString(dictionary, caption));
    }

    template <class Map>
    static std::string PairsToString(const Map& dictionary, const std::string& caption = {}) {
        std::string text;
        for (const auto& [key, value] : dictionary) {
            if (!text.empty()) text += "\n";
            text += ToText(key) + ": " + ToText(value);
        }
        return WithCaption(caption, text);
    }

    template <class T>
    static std::string ToText(const T& item);

private:
    static std::string WithCaption(const std::string& caption, const std::string& text) {
        return caption.empty() ? text : caption + "\n" + text;
    }
    template <class F>
    static std::string FloatText(F v) {
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // value, so 0.1f gives "0.1".
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, res.ptr);
    }
};

template <class T>
std::string DebugTools::ToText(const T& item) {
    // The order of the branches matters. A C string is also a pointer, so the string test must
    // come before the pointer branch, and bool is also an integral type, so it must be caught
    // before the integers to print as a word.
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(item);
    } else if constexpr (std::is_same_v<T, bool>) {
        return item ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return FloatText(item);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(item);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(item));
    } else if constexpr (std::is_pointer_v<T>) {
        // A null pointer gives empty text; otherwise the target is converted by its own type, so a
        // pointer to a pointer is followed step by step.
        return item ? ToText(*item) : std::string();
    } else if constexpr (requires { item.get(); }) {
        // Ref<T>, shared and unique pointers.
        return item.get() ? ToText(*item.get()) : std::string();
    } else if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else {
        // The last resort is stream output, so a type without operator<< fails to compile here.
        std::ostringstream os;
        os << item;
        return os.str();
    }
}
