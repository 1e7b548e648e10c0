// The suite tables the stand-in host hands to a module. Each slot is a C function that passes the
// call through the current session's wrapper (HostSession::CallFromModule) to the host's work.
// Each suite has one file holding both: basic_suite.cpp, command_suite.cpp, register_suite.cpp,
// utility_suite.cpp and memory_suite.cpp.
#ifndef QUENVARLITH_HOSTSIM_HOST_SUITES_H
#define QUENVARLITH_HOSTSIM_HOST_SUITES_H

#include "aegp_host.h"

namespace hostsim {

extern const SPBasicSuite kBasicSuite;
extern const AEGP_CommandSuite1 kCommandSuite1;
extern const AEGP_RegisterSuite6 kRegisterSuite6;
extern const AEGP_UtilitySuite13 kUtilitySuite13;
// Every older version of the Utility suite, of which the stand-in plays only the report that
// opens each; the rest of an older table is not played.
extern const AEGP_UtilitySuiteAnyVersion kUtilitySuiteOlder;
extern const AEGP_MemorySuite1 kMemorySuite1;

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_SUITES_H
