set(MODULE_DEPS engine_core engine_physics bb_recast)
