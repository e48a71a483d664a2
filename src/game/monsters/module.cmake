set(MODULE_DEPS game_app game_ui game_util game_save game_services game_world game_player engine_nav engine_physics)
