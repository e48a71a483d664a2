#pragma once
// A short account of how two saved records differ, for a replay check that fails: the JSON
// paths that differ with both values, or a note that one side saved nothing or is not JSON.
#include <optional>
#include <string>

namespace engine {

class RecordDifference {
public:
    static constexpr int kMaxPaths = 8;
    static std::string Describe(const std::optional<std::string>& recorded, const std::optional<std::string>& replayed);
};

}  // namespace engine
