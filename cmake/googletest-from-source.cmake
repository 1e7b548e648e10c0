# GoogleTest for the cross builds, built from the source Debian ships, since no build of it for
# the target is packaged. Tests are listed when ctest runs rather than after each build, so
# building needs no emulator.
set(QUENVARLITH_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source for cross builds")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)

# GoogleTest is not held to this project's warning flags.
get_directory_property(quenvarlith_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
# It names its libraries GTest::gtest, GTest::gtest_main, GTest::gmock as the packaged build does.
add_subdirectory(${QUENVARLITH_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${quenvarlith_compile_options}")

set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
