/*
 * Looks settings up in the running engine and parses the text anew on each call, keeping nothing
 * between calls.
 */
#include "engine/input/detail/SettingValue.h"

#include <cctype>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"

namespace engine {

std::optional<std::string> SettingValue::Text(const std::string& key) {
    return Engine::Current().system<Settings>().Get(key);
}

std::optional<int> SettingValue::Int(const std::string& key, bool* malformed) {
    if (malformed) *malformed = false;
    const auto text = Text(key);
    if (!text) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // from_chars stops at the first character that does not fit, so "3x" leaves ptr short of the
    // end; a number too large for int sets ec.
    if (ec != std::errc() || ptr != end || text->empty()) {
        if (malformed) *malformed = true;
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SettingValue::List(const std::string& key) {
    std::vector<std::string> out;
    const auto text = Text(key);
    if (!text) return out;
    std::string item;
    for (char c : *text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            // Separators in a row add no empty entries: "a, b" gives a and b.
            if (!item.empty()) out.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last entry has no separator after it to push it.
    if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace engine
