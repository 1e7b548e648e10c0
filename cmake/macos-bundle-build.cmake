# The macOS bundle, made by the main build from cmake/macos-bundle, so that the tests run its slice
# for the machine the stand-in is built for through the stand-in's Mach-O loader, with nothing
# built by hand: the x86-64 slice in an x86-64 build, the arm64 slice in an aarch64 build (run
# under qemu-aarch64). The bundle is built with its own flags (never the sanitizers'): it is the
# file users install.
option(QUENVARLITH_MACOS_TESTS "Build the macOS bundle and run its slice for this machine" ON)
set(QUENVARLITH_MACOS_BUNDLE "")
set(QUENVARLITH_MACOS_LABEL "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(QUENVARLITH_MACOS_LABEL macos-x86_64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  set(QUENVARLITH_MACOS_LABEL macos-arm64)
endif()
if(QUENVARLITH_MACOS_TESTS AND QUENVARLITH_MACOS_LABEL AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(ExternalProject)
  ExternalProject_Add(macos_bundle
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/macos-bundle
    BINARY_DIR ${CMAKE_BINARY_DIR}/macos-bundle
    INSTALL_COMMAND ""
    # Its own build knows when the module's sources changed.
    BUILD_ALWAYS ON)
  set(QUENVARLITH_MACOS_BUNDLE ${CMAKE_BINARY_DIR}/macos-bundle/Quenvarlith.plugin)
endif()
