#pragma once
// One event as a service received it: when (wall clock of the engine, seconds since the epoch),
// its name, an optional numeric value (app events carry one to sum) and its parameters.
#include <optional>
#include <string>

#include "engine/platform/EventParameters.h"

namespace engine {

struct EventRecord {
    double time = 0;
    std::string name;
    std::optional<double> value;
    EventParameters parameters;

    // The record as one line of JSON without the line break:
    // {"time":...,"name":"...","value":...,"parameters":{...}} with "value" only when present and
    // the parameters in their insertion order.
    std::string ToJsonLine() const;
};

}  // namespace engine
