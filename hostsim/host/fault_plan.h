// The faults a test asks the stand-in host to produce in its calls from the module.
#ifndef QUENVARLITH_HOSTSIM_HOST_FAULT_PLAN_H
#define QUENVARLITH_HOSTSIM_HOST_FAULT_PLAN_H

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "aegp_host.h"

namespace hostsim {

struct FaultPlan {
  // The n-th call (counting from 1) of an operation, named as in the suite tables
  // ("AEGP_GetUniqueCommand", "AcquireSuite", ...), returns code instead of doing its work.
  struct Failure {
    std::string operation;
    int nth;
    A_Err code;
  };
  std::vector<Failure> failures;

  // The n-th calls of AEGP_GetUniqueCommand that hand out command 0.
  std::set<int> zero_commands;

  // Suites the host does not have: AcquireSuite reports an error, or reports success and hands
  // out a null suite.
  enum class Missing { kError, kNullSuite };
  std::map<std::string, Missing> missing_suites;

  // An older host: the newest version it has of each suite named. A request for a newer version
  // is refused as a request for a suite the host does not have.
  std::map<std::string, int32_t> newest_suite_versions;

  // What AEGP_ExecuteScript hands back, in place of the engine's own outcome.
  struct ScriptHandles {
    bool fill_result = false;
    bool fill_error = false;
    A_Err code = A_Err_NONE;
    // The error handle's text, in place of the engine's; without its terminating zero when
    // error_unterminated is set, so that the handle's block ends where the text does.
    std::optional<std::string> error_text;
    bool error_unterminated = false;
  };
  std::optional<ScriptHandles> script_handles;

  // How many bytes AEGP_GetMemHandleSize writes through its size pointer: 4 as the facts at hand
  // have it, or 8, as a host whose size type is 64 bits wide would (no public source pins the
  // width). The module must read either right.
  int mem_size_bytes = 4;

  // The entry is called with a null basic suite.
  bool null_basic_suite = false;
};

}  // namespace hostsim

#endif  // QUENVARLITH_HOSTSIM_HOST_FAULT_PLAN_H
