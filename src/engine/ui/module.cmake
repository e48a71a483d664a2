set(MODULE_DEPS engine_core engine_render engine_input)
