set(MODULE_DEPS engine_core engine_render engine_anim engine_physics engine_nav engine_ui engine_input engine_platform
    nlohmann_json::nlohmann_json)
