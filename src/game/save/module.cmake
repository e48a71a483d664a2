set(MODULE_DEPS engine_core engine_platform engine_input nlohmann_json::nlohmann_json)
