set(MODULE_DEPS game_ui game_util game_save game_services game_world)
