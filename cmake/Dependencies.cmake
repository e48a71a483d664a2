# Third-party libraries, all from Debian's packages (./dev installs them).

# Debian's BulletConfig.cmake names a library it does not ship: use CMake's own FindBullet.
find_package(Bullet REQUIRED MODULE)
add_library(bb_bullet INTERFACE)
target_include_directories(bb_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bb_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship no CMake or pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(bb_recast INTERFACE)
target_include_directories(bb_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(bb_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
