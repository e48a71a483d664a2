set(MODULE_DEPS game_util game_save game_app engine_platform)
