# 64-bit Windows with Debian's MinGW-w64 (posix threads, so that std::thread
# and std::mutex exist). KORVANE_WINDOWS_PREFIX holds the third-party
# libraries built for it by scripts/windows-deps.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(KORVANE_WINDOWS_PREFIX "$ENV{KORVANE_WINDOWS_PREFIX}" CACHE PATH "MinGW builds of the third-party libraries")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KORVANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: a plain -lz would otherwise take libz.dll.a and make
# the programs need zlib1.dll.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Self-contained programs: no libstdc++, libgcc or winpthread DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and their listing by gtest_discover_tests) run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows-wine.sh)
