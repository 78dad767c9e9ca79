# Physics (Bullet) and navigation (Recast/Detour) for the platform library.
# Included by CMakeLists.txt when present.
#
# Bullet comes from Debian's libbullet-dev. Its pkg-config file names the
# single-precision libraries (its CMake config names the float64 ones and
# BT_USE_DOUBLE_PRECISION), so pkg-config is used and nothing is defined.
# Recast and Detour come from librecast-dev, which ships no CMake or
# pkg-config file: headers in /usr/include/recastnavigation, plain libraries.
# Neither library's headers appear in the platform's public headers.

pkg_check_modules(COVERLINE_BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY NAMES Recast REQUIRED)
find_library(DETOUR_LIBRARY NAMES Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY NAMES DetourCrowd REQUIRED)

target_include_directories(coverline_platform SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
target_link_libraries(coverline_platform PUBLIC
  PkgConfig::COVERLINE_BULLET
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# Whatever links the platform (the game executable, tests, benchmarks) takes
# the physics world and, through it, navigation, even before any of its own
# code names a collider: the engine's pointer picking and a scene's mesh build
# rely on them being there. The anchor is defined in PhysicsWorld.cpp.
target_link_options(coverline_platform INTERFACE "LINKER:--undefined=coverline_physics_anchor")
