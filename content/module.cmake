set(MODULE_DEPS engine_replay game_app game_world game_player game_monsters game_ui game_services game_util game_save nlohmann_json::nlohmann_json)
