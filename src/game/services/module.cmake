set(MODULE_DEPS game_util game_save engine_platform)
