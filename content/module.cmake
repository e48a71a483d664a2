set(MODULE_DEPS engine_replay game_app game_world game_player game_monsters game_ui game_services game_util game_save)
# The game modules form a ring of static libraries that link lines repeat. A level pulls in the
# whole ring from the content, where the last objects pulled in (an enemy's coin drop, which needs
# the HUD) can need a fourth pass; the largest count set on any member of the ring is used.
cmake_language(DEFER CALL set_property TARGET game_world PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
