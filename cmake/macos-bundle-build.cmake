# The macOS bundle, made by the main build from cmake/macos-bundle, so that the tests run its slice
# for this machine through the stand-in's Mach-O loader with nothing built by hand. The bundle is
# built with its own flags (never the sanitizers'): it is the file users install.
option(QUENVARLITH_MACOS_TESTS "Build the macOS bundle and run its slice for this machine" ON)
set(QUENVARLITH_MACOS_BUNDLE "")
if(QUENVARLITH_MACOS_TESTS AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  include(ExternalProject)
  ExternalProject_Add(macos_bundle
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/macos-bundle
    BINARY_DIR ${CMAKE_BINARY_DIR}/macos-bundle
    INSTALL_COMMAND ""
    # Its own build knows when the module's sources changed.
    BUILD_ALWAYS ON)
  set(QUENVARLITH_MACOS_BUNDLE ${CMAKE_BINARY_DIR}/macos-bundle/Quenvarlith.plugin)
endif()
