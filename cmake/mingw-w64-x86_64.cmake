# Cross-builds the core and the command-line tool for 64-bit Windows with Debian's MinGW-w64. The -posix
# compilers are the ones whose runtime has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tavolin_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tavolin_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tavolin_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tavolin_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tavolin_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything the compiler's runtime brings (libstdc++, libgcc, winpthread) is linked in, so the exe and the DLL
# need nothing beyond what every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# ctest and test discovery run the programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
