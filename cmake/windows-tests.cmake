# What the tests need in the Windows build, whose programs run under Wine (see wine-run).

# GoogleTest with Windows' own threads, as on a Windows build machine.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
include(${CMAKE_CURRENT_LIST_DIR}/googletest-from-source.cmake)

# The Wine prefix is made while building, so listing the tests does not wait for Wine's first
# start.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/wine-prefix/system.reg
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit
  COMMENT "Making the Wine prefix the tests run in")
add_custom_target(wine_prefix ALL DEPENDS ${CMAKE_BINARY_DIR}/wine-prefix/system.reg)

# Test scripts run the hostsim command line as one program; under Wine that is a launcher. It
# reads the Windows program's text lines (CR LF) as Unix lines, as the scripts compare them.
set(QUENVARLITH_HOSTSIM_COMMAND ${CMAKE_BINARY_DIR}/wine-launchers/hostsim)
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" quenvarlith_emulator)
file(GENERATE OUTPUT ${QUENVARLITH_HOSTSIM_COMMAND}
  CONTENT "#!/usr/bin/env bash
\"${quenvarlith_emulator}\" \"$<TARGET_FILE:hostsim>\" \"$@\" | sed 's/\\r$//'
exit \"\${PIPESTATUS[0]}\"
"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)

# The module as Windows and the host see it: its exports, imports, link time stamp, property list
# and version resource.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME windows_module_structure
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/cross/check_windows_module.py
                 $<TARGET_FILE:quenvarlith> ${PROJECT_VERSION})
