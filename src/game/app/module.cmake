set(MODULE_DEPS game_ui game_util game_save game_services engine_input engine_ui engine_platform)
