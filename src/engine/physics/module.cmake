set(MODULE_DEPS engine_core bb_bullet)
