# Cross build for 64-bit Windows with Debian's mingw-w64 (x86_64, POSIX
# thread model: g++-mingw-w64-x86-64-posix, whose C++ library has
# std::thread and std::mutex, which sgp4ecef-batch runs on; winpthreads is
# linked statically). Test programs run under Wine.
#
#   cmake --preset windows && cmake --build --preset windows
#   ctest --preset windows

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SGP4ECEF_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SGP4ECEF_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SGP4ECEF_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SGP4ECEF_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${SGP4ECEF_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${SGP4ECEF_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest starts every Windows test program through Wine.
find_program(SGP4ECEF_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SGP4ECEF_WINE})

# Every vector move is assembled as an unaligned one (GNU as 2.38 or later).
# The Windows x64 convention keeps the stack 16-byte aligned only; a 32- or
# 64-byte vector that a compiler spills there, taking the slot for aligned,
# would fault on an aligned move (GCC's bug 54412). On aligned data the
# unaligned moves cost the same. tests/windows/check_vector_code.py checks
# the artefacts.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# No mingw DLL (libgcc, libstdc++, libwinpthread) is needed at run time: only
# the system's msvcrt.dll and kernel32.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
