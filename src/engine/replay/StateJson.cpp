#include "engine/replay/StateJson.h"

#include <cassert>

#include "engine/platform/JsonLimits.h"

namespace engine {

StateJson::StateJson() : root_(SnapshotJson::object()) { stack_.push_back(&root_); }

void StateJson::Put(std::string_view key, SnapshotJson value) {
    SnapshotJson& top = *stack_.back();
    if (top.is_array()) top.push_back(std::move(value));
    else top[std::string(key)] = std::move(value);
}

void StateJson::Open(std::string_view key, SnapshotJson value) {
    SnapshotJson& top = *stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
        stack_.push_back(&top.back());
    } else {
        SnapshotJson& slot = top[std::string(key)];
        slot = std::move(value);
        stack_.push_back(&slot);
    }
}

void StateJson::Close() {
    assert(stack_.size() > 1 && "StateJson: more ends than begins");
    if (stack_.size() > 1) stack_.pop_back();
}

void StateJson::JsonText(std::string_view key, std::string_view json) {
    // A text nested deeper than any record the game writes (a damaged one kept aside) stays text:
    // parsing and writing it would recurse once per level.
    constexpr int kMaxDepth = 64;
    if (JsonNestingDepth(json, kMaxDepth) > kMaxDepth) {
        Put(key, std::string(json));
        return;
    }
    SnapshotJson parsed = SnapshotJson::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded()) Put(key, std::string(json));
    else Put(key, std::move(parsed));
}

}  // namespace engine
