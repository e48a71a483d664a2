set(MODULE_DEPS engine_core engine_input engine_ui engine_platform nlohmann_json::nlohmann_json)
