set(MODULE_DEPS engine_replay game)
