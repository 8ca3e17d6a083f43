# Cross-compiles for 32-bit Windows on x86 with Debian's MinGW-w64 (g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The POSIX thread model of the compiler is used, and every executable links the C and C++
# run time (libgcc, libstdc++, winpthread) statically, so that it needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 for floating point and vectorised loops: every x86 processor since 2001 has it, and
# every Windows since Windows 8 requires it.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Console subsystem (the compiler's default for an executable), static run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -mconsole")
# The static run time brings its own debugging sections along; a release build leaves them out.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
