#include "engine/replay/RecordDifference.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLimits.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

std::string Short(const Json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

std::string ValueAt(const Json& doc, const std::string& path) {
    const Json::json_pointer p(path);
    return doc.contains(p) ? Short(doc.at(p)) : std::string("(absent)");
}
}  // namespace

std::string RecordDifference::Describe(const std::optional<std::string>& recorded,
                                       const std::optional<std::string>& replayed) {
    if (recorded == replayed) return {};
    if (!recorded) return "the recording saved no record; the replay saved one";
    if (!replayed) return "the replay saved no record; the recording saved one";
    // Comparing walks both trees recursively, and lists one change per array item in time that
    // grows with the square of the items: a text deeper or far larger than any record the game
    // writes (about 1.4 KB) is not compared item by item.
    constexpr int kMaxDepth = 64;
    constexpr size_t kMaxCompared = 16u << 10;
    if (JsonNestingDepth(*recorded, kMaxDepth) > kMaxDepth || JsonNestingDepth(*replayed, kMaxDepth) > kMaxDepth)
        return "the records differ (one of them nests too deep to compare)";
    if (recorded->size() > kMaxCompared || replayed->size() > kMaxCompared)
        return "the records differ (one of them is too large to compare item by item: " +
               std::to_string(recorded->size()) + " and " + std::to_string(replayed->size()) + " bytes)";
    const Json a = Json::parse(*recorded, nullptr, false);
    const Json b = Json::parse(*replayed, nullptr, false);
    if (a.is_discarded() || b.is_discarded()) return "the records differ (one of them is not JSON)";
    std::string out;
    int shown = 0;
    const Json patch = Json::diff(a, b);
    for (const Json& op : patch) {
        if (shown == kMaxPaths) {
            out += "; and " + std::to_string(patch.size() - kMaxPaths) + " more";
            break;
        }
        const std::string path = op.at("path").get<std::string>();
        if (!out.empty()) out += "; ";
        out += path + ": " + ValueAt(a, path) + " recorded, " + ValueAt(b, path) + " replayed";
        ++shown;
    }
    // Same values, different text (key order or number format).
    return out.empty() ? "the records hold the same values in different text" : out;
}

}  // namespace engine
