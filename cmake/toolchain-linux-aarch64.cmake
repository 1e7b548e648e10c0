# Linux on 64-bit Arm, with Debian's g++-aarch64-linux-gnu, from an x86-64 Linux machine.
#
# The stand-in host and its tests are built for aarch64 and run by ctest under qemu-aarch64 (from
# qemu-user), which finds the aarch64 C library, dynamic loader and C++ runtime in Debian's
# cross tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUENVARLITH_AARCH64 aarch64-linux-gnu)
set(QUENVARLITH_AARCH64_ROOT /usr/${QUENVARLITH_AARCH64})
find_program(CMAKE_C_COMPILER NAMES ${QUENVARLITH_AARCH64}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUENVARLITH_AARCH64}-g++ REQUIRED)

# Libraries and headers for aarch64 only; programs (python3, qemu) from the build machine.
set(CMAKE_FIND_ROOT_PATH ${QUENVARLITH_AARCH64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QUENVARLITH_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENVARLITH_QEMU_AARCH64} -L ${QUENVARLITH_AARCH64_ROOT})

# Header-only libraries of the build machine, offered to the cross compiler without the rest of
# /usr/include.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross-packages/nlohmann_json CACHE PATH
    "nlohmann-json for the aarch64 build")
