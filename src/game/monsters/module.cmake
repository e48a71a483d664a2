set(MODULE_DEPS game_app game_ui game_util game_save game_services game_world game_player engine_nav engine_physics)
# The game modules depend on one another in a ring of static libraries; a program that enters the
# ring at the player or the monsters can need a third pass over it (an enemy's coin drop pulls in
# the world, whose drop pulls in the HUD), so the ring is repeated three times on link lines.
cmake_language(DEFER CALL set_property TARGET game_monsters PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
