# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The -posix variant of g++ is the
# one with std::thread and std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIBBO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIBBO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIBBO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIBBO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZIBBO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: no libstdc++, libgcc or winpthread DLLs to carry around.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and tools run under 64-bit wine on the build machine.
find_program(ZIBBO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT ZIBBO_WINE64)
    find_program(ZIBBO_WINE64 NAMES wine64 wine)
endif()
if(ZIBBO_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZIBBO_WINE64})
endif()
