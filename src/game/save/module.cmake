set(MODULE_DEPS engine_core engine_platform nlohmann_json::nlohmann_json)
