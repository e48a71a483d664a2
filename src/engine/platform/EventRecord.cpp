#include "engine/platform/EventRecord.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
nlohmann::ordered_json ToJson(const EventValue& v) {
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}
}  // namespace

std::string EventRecord::ToJsonLine() const {
    nlohmann::ordered_json j;
    j["time"] = time;
    j["name"] = name;
    if (value) j["value"] = *value;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& e : parameters.entries()) params[e.key] = ToJson(e.value);
    j["parameters"] = std::move(params);
    // Replace rather than throw on text that is not valid UTF-8: a report must never stop a frame.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
