set(MODULE_DEPS engine_replay game nlohmann_json::nlohmann_json)
