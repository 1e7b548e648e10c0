# What the tests need in the aarch64 build, whose programs run under qemu-aarch64 (see
# toolchain-linux-aarch64.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/googletest-from-source.cmake)

# Test scripts run the hostsim command line as one program; under qemu that is a launcher.
set(QUENVARLITH_HOSTSIM_COMMAND ${CMAKE_BINARY_DIR}/qemu-launchers/hostsim)
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" quenvarlith_emulator)
file(GENERATE OUTPUT ${QUENVARLITH_HOSTSIM_COMMAND}
  CONTENT "#!/bin/sh
exec \"${quenvarlith_emulator}\" \"$<TARGET_FILE:hostsim>\" \"$@\"
"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)
