set(MODULE_DEPS engine_core nlohmann_json::nlohmann_json CURL::libcurl Threads::Threads)
