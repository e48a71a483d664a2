set(MODULE_DEPS game_app game_ui game_util game_save game_services game_world game_monsters engine_nav engine_physics)
# The game modules depend on one another in a cycle (app, ui, world, player, monsters); a third
# pass over the cycle lets objects pulled in late (world's coin drop needs the HUD) find theirs.
cmake_language(DEFER CALL set_property TARGET game_player PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
