# Windows x64 with MinGW-w64 (Debian's g++-mingw-w64-x86-64), from a Linux machine.
#
# Everything is linked statically (-static: libgcc, libstdc++ and winpthread), so the module loads
# on a machine that has nothing but Windows and the host, and the tests run under Wine with no
# MinGW DLL beside them. The posix thread flavour of the compiler gives the tests std::thread and
# std::mutex; statically linked it costs the module no DLL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(QUENVARLITH_MINGW x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${QUENVARLITH_MINGW}-gcc-posix ${QUENVARLITH_MINGW}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUENVARLITH_MINGW}-g++-posix ${QUENVARLITH_MINGW}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUENVARLITH_MINGW}-windres REQUIRED)

# Libraries and headers for Windows only; programs (python3, wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUENVARLITH_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Test programs run under Wine, in a prefix of the build's own (see wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)

# Header-only libraries of the build machine, offered to MinGW without the rest of /usr/include.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross-packages/nlohmann_json CACHE PATH
    "nlohmann-json for the Windows build")
