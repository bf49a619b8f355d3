# Windows programs of the cross build run under Wine, in a prefix inside the
# build tree; CTest reaches Wine through the cross-compiling emulator.
set(TINTFRAME_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TINTFRAME_WINE ${CMAKE_BINARY_DIR}/wine-run)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${TINTFRAME_WINE} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
               WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TINTFRAME_WINE})
