# Cross-built Windows programs run under wine, in a wine prefix inside the build tree, so
# that tests never touch the user's own ~/.wine.
find_program(QUIB_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(QUIB_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
set(QUIB_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
# Targets made from here on take it as their CROSSCOMPILING_EMULATOR.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
