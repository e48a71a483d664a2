set(MODULE_DEPS game_app game_util game_save game_services engine_ui engine_anim engine_input)
