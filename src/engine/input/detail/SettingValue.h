#pragma once
// Reading whole numbers and lists out of platform settings, for the device queries.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SettingValue {
public:
    // Not set: nothing. Set: the number, or nothing with *malformed set when it is not one.
    static std::optional<int> Int(const std::string& key, bool* malformed = nullptr);
    // The entries of a list separated by commas or white space; empty when not set.
    static std::vector<std::string> List(const std::string& key);
    static std::optional<std::string> Text(const std::string& key);
};

}  // namespace engine
