# Cross-building the Windows player with Debian's MinGW-w64 (posix thread model, which
# has std::thread). The programs link statically and import only the system's DLLs;
# the tests and the build-time tools run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELMO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELMO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELMO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELMO_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KELMO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Wine runs the build's tools and its tests in a prefix of the build folder's own.
set(KELMO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh --prefix ${KELMO_WINE_PREFIX})
